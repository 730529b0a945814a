/*
 * Works out a dialog card's rectangle in one pass: the width first, then the height its content
 * needs at that width, then the height caps, and last the centring.
 */
#include "gallery/src/overlay/modal_placement.h"

#include <algorithm>

namespace delmora {

namespace {

// The dialog card's widths, and the margins it keeps to the window's edges.
constexpr int kMinCardWidth = 280;
constexpr int kMaxCardWidth = 560;
constexpr int kInsetX = 40;
constexpr int kInsetY = 24;

// A window smaller than its margins gives negative room, which counts as 0.
int fit(int wanted, int room) {
  return std::min(wanted, std::max(room, 0));
}

}  // namespace

QRect modalCardGeometry(QSize window, const ModalOptions& options, const ModalCardNeeds& needs) {
  if (options.fullScreen) return QRect(QPoint(0, 0), window);
  const int roomX = window.width() - 2 * kInsetX;
  const int roomY = window.height() - 2 * kInsetY;
  // std::clamp needs its low bound no higher than its high one: in a window 300 wide roomX is 220,
  // so the upper bound is lifted to 280 and the card is 280 wide.
  int width = 0;
  if (options.size)
    width = fit(options.size->width(), roomX);
  else if (options.width)
    width = fit(*options.width, roomX);
  else
    width = std::clamp(needs.width, kMinCardWidth,
                       std::min(kMaxCardWidth, std::max(roomX, kMinCardWidth)));
  int height = options.size ? fit(options.size->height(), roomY)
                            : std::min(needs.heightForWidth(width), roomY);
  if (!options.size && options.maxHeightShare)
    height = std::min(height, int(window.height() * *options.maxHeightShare));
  if (!options.size && options.maxHeight) height = std::min(height, *options.maxHeight);
  return QRect((window.width() - width) / 2, (window.height() - height) / 2, width, height);
}

}  // namespace delmora
