#pragma once

#include <QSize>

class QBoxLayout;

// The products table, and the pagination under it, filled with a page of twelve products: active
// and inactive, marked do-not-send, ticked, with and without changes and times, every condition and
// tax status, as on a window of `screen`'s size; added to `column` before it renders, as the screen
// does, so it draws under the window's theme from the start.
void addProductTableSample(QBoxLayout& column, QSize screen);
