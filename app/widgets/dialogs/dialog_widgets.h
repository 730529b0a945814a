#pragma once

#include <QString>
#include <functional>

#include "gallery/src/buttons/delmora_buttons.h"

class QAbstractButton;
class QWidget;
class ThemedLabel;

namespace delmora {
class ModalCard;
}

// The pieces the dialog kit builds its dialogs from.

// A wrapping message in the dialog's body text.
ThemedLabel* dialogMessage(QString text);
// The label row above a dialog's field; takes no room when empty.
QWidget* dialogFieldLabel(QString text);
// Gives a plain text field of a dialog the palette's raised fill, text colour and body font,
// kept through theme changes; until the field is on the window, those in force at `context`.
void styleDialogField(QWidget& field, const QWidget* context);
// Enter on the focused `button` presses it, as Space does: the dialog's default button answers
// Enter only while the focus is on a field.
void pressOnEnter(QAbstractButton& button);
// A button at the end of the card's action row that calls `onPress` with the card; Enter
// presses it while it has the focus.
delmora::DButton* addDialogAction(delmora::ModalCard& card, QString label,
                                  delmora::DButtonVariant variant,
                                  std::function<void(delmora::ModalCard&)> onPress);
