#pragma once

#include <QSize>

// The content size of the screens' large dialog (the product history) on a screen.
struct LargeDialogSize {
  QSize content;
  // The screen is smaller than full HD: the dialog takes most of it instead of its own size.
  bool compact = false;
};

// On a screen of at least 1920 x 1080 logical pixels the content is 760 x 600; on a smaller one
// it is the screen less 96 across and 150 down, at most 1120 x 720 (and never negative).
LargeDialogSize largeDialogContentSize(QSize screen);
