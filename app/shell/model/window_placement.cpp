/*
 * Fits the window and its frame into a screen area and centres them.
 */
#include "app/shell/model/window_placement.h"

WindowPlacement windowPlacementFor(const QRect& available, const QMargins& frame) {
  // Never below 1 x 1, even when the frame is larger than the area.
  const QSize room = available.marginsRemoved(frame).size().expandedTo(QSize(1, 1));
  const QSize size = kDesignWindowSize.boundedTo(room);
  const QSize outer = size.grownBy(frame);
  const QPoint frameAt(available.x() + (available.width() - outer.width()) / 2,
                       available.y() + (available.height() - outer.height()) / 2);
  return {QRect(frameAt + QPoint(frame.left(), frame.top()), size),
          kMinimumWindowSize.boundedTo(room)};
}
