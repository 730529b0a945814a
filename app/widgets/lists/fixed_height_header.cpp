/*
 * Pairs a set minimum height with length(), the sections' total width, measuring no title.
 */
#include "app/widgets/lists/fixed_height_header.h"

FixedHeightHeader::FixedHeightHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

QSize FixedHeightHeader::sizeHint() const {
  if (minimumHeight() <= 0) return QHeaderView::sizeHint();
  return {length(), minimumHeight()};
}
