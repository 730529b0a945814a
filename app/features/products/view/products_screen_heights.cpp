/*
 * Gives the products list box a share of the available height, with a floor.
 */
#include "app/features/products/view/products_screen_heights.h"

#include <algorithm>

int productListBoxHeight(int availableHeight, bool indicatorsOpen) {
  return std::max(420, availableHeight - (indicatorsOpen ? 520 : 245));
}
