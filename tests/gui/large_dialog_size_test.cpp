/*
 * Checks how large a dialog's content may be on a given screen, and when it turns compact.
 */
#include <gtest/gtest.h>

#include "app/widgets/dialogs/large_dialog_size.h"

TEST(LargeDialogSize, FullHdAndLargerGetTheDialogsOwnSizeSmallerScreensMostOfThemselves) {
  // The compact rows fit the screen less 96 by 150, held between 0 and 1120 by 720: 1024x700 gives
  // 928x550, and 1366x768 gives 1120x618, its width capped.
  const struct {
    QSize screen;
    LargeDialogSize expected;
  } cases[] = {
      {{1920, 1080}, {{760, 600}, false}},
      {{2560, 1440}, {{760, 600}, false}},
      {{1366, 768}, {{1120, 618}, true}},
      {{1024, 700}, {{928, 550}, true}},
      // Wide but short, or tall but narrow, is still smaller than full HD.
      {{2560, 1000}, {{1120, 720}, true}},
      {{1900, 1200}, {{1120, 720}, true}},
      {{1216, 870}, {{1120, 720}, true}},
      {{80, 120}, {{0, 0}, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
    const LargeDialogSize size = largeDialogContentSize(c.screen);
    EXPECT_EQ(size.content, c.expected.content);
    EXPECT_EQ(size.compact, c.expected.compact);
  }
}
