#pragma once

#include <QSize>

class QWidget;

// The products table filled with a page of twelve products: active and inactive, marked
// do-not-send, ticked, with and without changes and times, every condition and tax status, as
// on a window of `screen`'s size.
QWidget* productTableSample(QSize screen);
