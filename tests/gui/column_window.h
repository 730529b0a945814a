#pragma once

#include <gtest/gtest.h>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "app/theme/delmora_theme.h"
#include "gallery/src/theme/theme_scope.h"

// A window under one of the app's themes, every motion still, whose widgets stand in one column
// from edge to edge: the window the tests show a screen or a part in.
class ThemedWindow : public QWidget {
 public:
  explicit ThemedWindow(
      delmora::Theme theme = AppDelmoraTheme::forBrightness(delmora::Brightness::Light)) {
    theme.motion = delmora::Motion::still();
    delmora::ThemeScope::install(*this, theme);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
  }
  QVBoxLayout& column() const { return *m_column; }

  // `child` added below the others and the window shown at `size`, on screen.
  template <class W>
  W* showWith(W* child, QSize size) {
    m_column->addWidget(child);
    resize(size);
    show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    return child;
  }

 private:
  QVBoxLayout* m_column;
};

// A themed window whose widgets stand in one column at the sizes they ask for, inside the
// style's margins, over a stretch.
struct ColumnWindow {
  explicit ColumnWindow(
      delmora::Theme theme = AppDelmoraTheme::forBrightness(delmora::Brightness::Light))
      : widget(std::move(theme)), layout(&widget.column()) {
    layout->unsetContentsMargins();
    widget.resize(480, 600);
  }
  template <class W>
  W* add(W* child) {
    layout->addWidget(child);
    return child;
  }
  void show() {
    layout->addStretch(1);
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
  }
  ThemedWindow widget;
  QVBoxLayout* layout;
};
