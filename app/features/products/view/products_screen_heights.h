#pragma once

// The products screen's height when its place sets none.
inline constexpr int kProductsUnboundedHeight = 720;

// The height of the box the products list stands in, for the screen's available height: what
// the parts above it leave (more while the indicators are open), never under 420.
int productListBoxHeight(int availableHeight, bool indicatorsOpen);
