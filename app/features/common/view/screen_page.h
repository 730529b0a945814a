#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

// A page's margins and the gaps between its sections, ordinary and under the dense theme.
struct ScreenPageSpacing {
  int margin = 24, denseMargin = 16;
  int gap = 16, denseGap = 16;
};

// The scrolling page a screen is laid out on: a frameless scroll area filling the screen and,
// inside, a column of sections whose margins and gaps tighten under the dense theme.
struct ScreenPage {
  using Spacing = ScreenPageSpacing;
  explicit ScreenPage(QWidget* screen, Spacing spacing = {});

  QScrollArea* scroll;
  QVBoxLayout* column;
};
