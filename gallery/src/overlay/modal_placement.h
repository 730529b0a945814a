#pragma once

#include <QRect>
#include <QSize>
#include <functional>

#include "gallery/src/overlay/modal_options.h"

namespace delmora {

// What a card's content asks for: the width it would take, and the height it needs at a width.
struct ModalCardNeeds {
  int width = 0;
  std::function<int(int width)> heightForWidth;
};

// Where a dialog's card goes in a window of size `window`: the whole window when full screen,
// else centred and never wider or taller than the window less the host's margins; the card of a
// given width or size takes the room there is when the window is smaller; one of a given width
// also keeps under its height caps.
QRect modalCardGeometry(QSize window, const ModalOptions& options, const ModalCardNeeds& needs);

}  // namespace delmora
