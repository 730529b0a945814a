#include "app/shell/model/window_placement.h"

#include <gtest/gtest.h>

#include "app/shell/model/navigation_items.h"

// The home window on the screens it was tried on: inside the screen's free area, frame
// included, and in the shell that size calls for.
TEST(WindowPlacement, TheWindowFitsTheScreenAndGetsTheShellItsSizeCallsFor) {
  // The smallest window still shows the compact shell.
  EXPECT_EQ(shellFor(kMinimumWindowSize), ShellKind::Compact);
  const QMargins none, titleBar(1, 30, 1, 1);
  const struct {
    QRect available;
    QMargins frame;
    QSize size;
    ShellKind shell;
    bool dense;
  } cases[] = {
      {{0, 0, 1920, 1040}, none, {1600, 900}, ShellKind::Desktop, false},
      {{0, 0, 1920, 1040}, titleBar, {1600, 900}, ShellKind::Desktop, false},
      {{0, 0, 1440, 860}, none, {1440, 860}, ShellKind::Desktop, false},
      {{0, 0, 1440, 860}, titleBar, {1438, 829}, ShellKind::Desktop, false},
      {{0, 0, 1024, 700}, none, {1024, 700}, ShellKind::Desktop, true},
      {{0, 0, 1024, 700}, titleBar, {1022, 669}, ShellKind::Desktop, true},
      {{0, 0, 800, 560}, none, {800, 560}, ShellKind::Compact, true},
      {{0, 0, 800, 560}, titleBar, {798, 529}, ShellKind::Compact, true},
      // A panel at the top, and a second screen to the right of the first.
      {{0, 40, 800, 560}, titleBar, {798, 529}, ShellKind::Compact, true},
      {{1920, 0, 1440, 860}, none, {1440, 860}, ShellKind::Desktop, false},
  };
  for (const auto& c : cases) {
    const WindowPlacement placement = windowPlacementFor(c.available, c.frame);
    const QRect outer = placement.geometry.marginsAdded(c.frame);
    const auto where = ::testing::Message()
                       << c.available.x() << "," << c.available.y() << " " << c.available.width()
                       << "x" << c.available.height() << " frame top " << c.frame.top();
    EXPECT_EQ(placement.geometry.size(), c.size) << where;
    EXPECT_TRUE(c.available.contains(outer)) << where;
    // Centred: the free area left over is shared evenly, to the pixel.
    EXPECT_LE(std::abs((outer.left() - c.available.left()) - (c.available.right() - outer.right())),
              1)
        << where;
    EXPECT_LE(std::abs((outer.top() - c.available.top()) - (c.available.bottom() - outer.bottom())),
              1)
        << where;
    EXPECT_EQ(shellFor(placement.geometry.size()), c.shell) << where;
    EXPECT_EQ(isDenseViewport(placement.geometry.size()), c.dense) << where;
    // The window may be made as small as the compact shell allows.
    EXPECT_EQ(placement.minimum, kMinimumWindowSize) << where;
  }
}

// On a screen smaller than the smallest window the compact shell works in, the window still
// fits: its minimum gives way to the screen.
TEST(WindowPlacement, OnATinyScreenTheMinimumGivesWay) {
  const WindowPlacement placement = windowPlacementFor({0, 0, 600, 400}, QMargins(0, 30, 0, 0));
  EXPECT_EQ(placement.geometry, QRect(0, 30, 600, 370));
  EXPECT_EQ(placement.minimum, QSize(600, 370));
}
