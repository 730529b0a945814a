#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where the home window opens on a screen. Pure.

// The size the home window was designed at; it never opens larger.
inline constexpr QSize kDesignWindowSize{1600, 900};
// The smallest window the compact shell still works in: the top bar's second row holds the
// widest dense pill (380) beside the theme button, the nine navigation items keep about 70 px
// each for their icons and short labels, and the body keeps some 300 px below the compact bars.
// It also fits an 800 x 600 screen with its panel and the window's title bar.
inline constexpr QSize kMinimumWindowSize{640, 480};

struct WindowPlacement {
  QRect geometry;  // the window's inside, without its frame
  QSize minimum;
};

// The design's size where the screen's free area holds it, else all of that area, centred in
// it; `frame` (title bar and borders, once the window manager has told them) stays inside the
// area too. The minimum never exceeds what the area can hold.
WindowPlacement windowPlacementFor(const QRect& available, const QMargins& frame = {});
