/*
 * Holds the two fixed layouts and the thresholds that choose between them; callers get references
 * to these constants, so comparing addresses tells the layouts apart.
 */
#include "app/features/products/view/product_table_columns.h"

#include <algorithm>

namespace {

constexpr int kWideMinWidth = 1584, kCompactMinWidth = 1300;

// The widths add up to 1558 here and 1270 in compact, within the minimums of 1584 and 1300.
const ProductTableLayout kWide{true, {42, 650, 64, 72, 370, 130, 140, 0, 90}, 12, 44, 104};
const ProductTableLayout kCompact{false, {30, 430, 42, 46, 280, 108, 118, 158, 58}, 6, 32, 38};

}  // namespace

const ProductTableLayout& ProductTableLayout::of(bool wide) {
  return wide ? kWide : kCompact;
}

int ProductTableLayout::contentWidth() const {
  int total = 0;
  for (int w : widths) total += w;
  return total;
}

bool productTableIsWide(const std::optional<QSize>& screen, int availableWidth) {
  return screen && screen->width() >= 1920 && screen->height() >= 1080 &&
         availableWidth >= kWideMinWidth;
}

int productTableWidth(bool wide, int availableWidth) {
  return std::max(availableWidth, wide ? kWideMinWidth : kCompactMinWidth);
}
