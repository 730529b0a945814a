#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

// The scrolling page a screen is laid out on: a frameless scroll area filling the screen and,
// inside, a column of sections 16 apart, with margins that tighten under the dense theme.
struct ScreenPage {
  explicit ScreenPage(QWidget* screen);

  QScrollArea* scroll;
  QVBoxLayout* column;
};
