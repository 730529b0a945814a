#pragma once

#include <QWidget>
#include <optional>

class QScrollArea;
class QVBoxLayout;

// A page's margins and the gaps between its sections, ordinary and under the dense theme.
struct ScreenPageSpacing {
  constexpr ScreenPageSpacing(int margin = 24, int denseMargin = 16, int gap = 16,
                              int denseGap = 16, std::optional<int> top = std::nullopt)
      : margin(margin), denseMargin(denseMargin), gap(gap), denseGap(denseGap), top(top) {}
  int margin, denseMargin;
  int gap, denseGap;
  // Above the first section, when it is less than the margin (a page opening on a header).
  std::optional<int> top;
};

// The scrolling page a screen is laid out on: a frameless scroll area filling the screen and,
// inside, a column of sections whose margins and gaps tighten under the dense theme. Home and
// Ctrl+Home scroll it to its top, End and Ctrl+End to its bottom, but where the focus is in a
// control that answers those keys itself (a text field, a list, a drop-down).
struct ScreenPage {
  using Spacing = ScreenPageSpacing;
  explicit ScreenPage(QWidget* screen, Spacing spacing = {});

  QScrollArea* scroll;
  QVBoxLayout* column;
};
