#pragma once

#include <QSize>
#include <optional>

namespace delmora {

// How an in-window dialog shows. Not an aggregate: it is handed to a coroutine, and g++ 12
// destroys a braced aggregate temporary twice when it is handed to one inside a wait.
struct ModalOptions {
  ModalOptions() = default;

  // Escape and a click on the scrim close without an answer.
  bool dismissible = true;
  // The card covers the whole window (the screens' large dialogs).
  bool fullScreen = false;
  // A card exactly this wide whose height follows its content, for the dialogs the 280 to 560
  // of the dialog card is too narrow for.
  std::optional<int> width;
  // A card of exactly this size, whatever its content asks; `width` is not looked at then.
  std::optional<QSize> size;
  // A card whose height follows its content never grows past this share of the window's height
  // nor past `maxHeight`; its content scrolls then.
  std::optional<double> maxHeightShare;
  std::optional<int> maxHeight;
};

}  // namespace delmora
