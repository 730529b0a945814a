#pragma once

#include <gtest/gtest.h>
#include <QTest>
#include <QWidget>

#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme_scope.h"

// A shown window under the base theme, every motion still unless the test asks for one.
struct ThemedWindow {
  QWidget window;
  explicit ThemedWindow(QSize size = QSize(600, 800),
                        delmora::Motion motion = delmora::Motion::still()) {
    delmora::Theme theme = delmora::DelmoraTheme::light();
    theme.motion = motion;
    delmora::ThemeScope::install(window, theme);
    window.resize(size);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) ADD_FAILURE() << "window not shown";
  }
};
