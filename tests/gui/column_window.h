#pragma once

#include <gtest/gtest.h>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "app/theme/delmora_theme.h"
#include "gallery/src/theme/theme_scope.h"

// A window under one of the app's themes, every motion still, whose widgets stand in one
// column at the sizes they ask for.
struct ColumnWindow {
  explicit ColumnWindow(
      delmora::Theme theme = AppDelmoraTheme::forBrightness(delmora::Brightness::Light)) {
    theme.motion = delmora::Motion::still();
    delmora::ThemeScope::install(widget, theme);
    layout = new QVBoxLayout(&widget);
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
  QWidget widget;
  QVBoxLayout* layout;
};
