#pragma once

#include <QSize>
#include <array>
#include <optional>

#include "app/features/products/model/product_rows.h"

// How the table is laid out: wide shows richer cells and no branch column, compact fits one-line
// rows and adds "Filial".
struct ProductTableLayout {
  bool wide = false;
  // 0 leaves the column out. The gap each cell leaves on its right is part of its width, so the
  // columns fit the table's minimum width.
  std::array<int, kProductColumnCount> widths{};
  int cellGap = 6;
  int headerHeight = 32;
  int minRowHeight = 38;  // a compact row is exactly this high

  static const ProductTableLayout& of(bool wide);
  int width(ProductColumn column) const { return widths[static_cast<int>(column)]; }
  // What the columns take together.
  int contentWidth() const;
};

// Wide only on a screen of at least 1920 x 1080 that leaves the table at least 1584 of width;
// an unknown screen counts as a small one.
bool productTableIsWide(const std::optional<QSize>& screen, int availableWidth);

// The width the rows are laid out at: the available width, but never below the layout's minimum,
// so a narrower area scrolls sideways.
int productTableWidth(bool wide, int availableWidth);
