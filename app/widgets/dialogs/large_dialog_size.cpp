/*
 * Chooses a large dialog's content size from the screen alone, with no state.
 */
#include "app/widgets/dialogs/large_dialog_size.h"

#include <algorithm>

namespace {

constexpr QSize kFullHd(1920, 1080);
constexpr QSize kRegular(760, 600);
constexpr QSize kCompactMax(1120, 720);
// The room the compact content leaves of the screen across and down.
constexpr int kCompactMarginX = 96;
constexpr int kCompactMarginY = 150;

int fit(int room, int most) {
  return std::clamp(room, 0, most);
}

}  // namespace

LargeDialogSize largeDialogContentSize(QSize screen) {
  if (screen.width() >= kFullHd.width() && screen.height() >= kFullHd.height())
    return {kRegular, false};
  // A 1366 x 768 screen leaves 1270 x 618, which gives 1120 x 618; a screen narrower than 96 gives
  // width 0.
  return {QSize(fit(screen.width() - kCompactMarginX, kCompactMax.width()),
                fit(screen.height() - kCompactMarginY, kCompactMax.height())),
          true};
}
