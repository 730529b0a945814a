#include "app/widgets/check_box_palette.h"

QPalette checkBoxPalette(QPalette colors, const AppDelmoraColors& p) {
  colors.setColor(QPalette::Base, p.card);
  // The style draws the box's outline a shade darker than the window colour.
  colors.setColor(QPalette::Window, p.textMuted);
  colors.setColor(QPalette::Text, p.brand);
  colors.setColor(QPalette::WindowText, p.textPrimary);
  return colors;
}
