#pragma once

#include <QAccessible>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

namespace delmora {

// One control among several a widget paints itself (the items of a navigation bar), in the
// widget's coordinates.
struct AccessibleItem {
  QString name;
  QRect rect;
  bool selected = false;
  bool focused = false;
};

// What a screen reader is told of a widget that paints its own control instead of being a Qt
// button, box or field. Its name is the widget's accessible name.
struct AccessibleLook {
  QAccessible::Role role = QAccessible::Button;
  // The name when the widget has no accessible name of its own (a drop-down's hint).
  std::function<QString()> name;
  // Whether it takes input now, for controls that stay enabled widgets while locked.
  std::function<bool()> enabled;
  // On or off, for switches and tick boxes; none for a plain button.
  std::function<bool()> checked;
  // The one shown among its kind, for a page tab.
  std::function<bool()> selected;
  // Open or closed, for a header that shows and hides what is under it.
  std::function<bool()> expanded;
  // The shown value, for a drop-down's current choice.
  std::function<QString()> value;
  // What the reader's press (or toggle) does: the same as a click.
  std::function<void()> press;
  // The painted items, each a child control of `itemRole` pressed through `pressItem`; a reader
  // moves the keys to one through `focusItem`. With `focusItem` the items are the focus stops,
  // not the widget: the one the keys are on reads focused and is told so when the widget takes
  // the focus (the widget tells of each move with announceItemFocus).
  std::function<QList<AccessibleItem>()> items;
  QAccessible::Role itemRole = QAccessible::Button;
  std::function<void(int)> pressItem;
  std::function<void(int)> focusItem;
  // The pop-up window the control has open, if any. Qt lists no pop-up window among the
  // application's, so a reader reaches it only as the control's last child; while it shows, the
  // keyboard is in it and the control itself reads unfocused.
  std::function<QWidget*()> popup;

  // A button (or a menu button) that does `press`.
  static AccessibleLook button(std::function<void()> press,
                               QAccessible::Role role = QAccessible::Button);
  // A button whose `press` opens the menu `popup` gives while it is open: expanded meanwhile.
  static AccessibleLook menuButton(std::function<void()> press, std::function<QWidget*()> popup);
  // A focusable piece read for its lines.
  static AccessibleLook staticText();
  // A painted text, read as `text` says it is now.
  static AccessibleLook text(std::function<QString()> text);
  // A tab among page tabs: selected while `selected`, chosen by `press` as a click chooses it.
  static AccessibleLook pageTab(std::function<bool()> selected, std::function<void()> press);
  // The strip that holds page tabs.
  static AccessibleLook pageTabList();
  // A header that opens and closes what is under it: open while `expanded`, `press` as a click.
  static AccessibleLook disclosure(std::function<bool()> expanded, std::function<void()> press);
  // A switch or a tick box: on while `checked`, flipped by `press` while `enabled`.
  static AccessibleLook toggle(std::function<bool()> enabled, std::function<bool()> checked,
                               std::function<void()> press);
  // A drop-down: `name` when it has none of its own, the shown choice as `value`.
  static AccessibleLook comboBox(std::function<QString()> name, std::function<bool()> enabled,
                                 std::function<QString()> value, std::function<void()> press);
  // A bar of painted items, each a button.
  static AccessibleLook itemBar(std::function<QList<AccessibleItem>()> items,
                                std::function<void(int)> pressItem,
                                std::function<void(int)> focusItem);
  // A list named `name` whose items are entries a reader moves through and presses.
  static AccessibleLook list(std::function<QString()> name,
                             std::function<QList<AccessibleItem>()> items,
                             std::function<void(int)> pressItem,
                             std::function<void(int)> focusItem);
  // A message shown for a while: read out when it comes, by its name and description.
  static AccessibleLook alert();
};

// Gives `widget` the interface `look` describes, for as long as it lives.
void setAccessibleLook(QWidget* widget, AccessibleLook look);

// What a reader is told of changes it cannot see for itself: a message that has just been
// shown, a painted text that reads otherwise now, a control that went out of use or back, a
// control chosen or left, a control opened or closed, a new shown value, the painted item the
// keys have moved to.
void announceShown(QWidget* widget);
void announceNameChange(QWidget* widget);
void announceEnabledChange(QWidget* widget);
void announceExpandedChange(QWidget* widget);
void announceSelectedChange(QWidget* widget);
void announceValueChange(QWidget* widget, const QString& value);
void announceItemFocus(QWidget* widget, int index);

}  // namespace delmora
