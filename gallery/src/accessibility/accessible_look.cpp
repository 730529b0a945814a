/*
 * Gives custom-painted widgets a face for screen readers. setAccessibleLook hangs a set of
 * callbacks on the widget as a child object, and a factory installed in Qt answers with a
 * PaintedControl for widgets that have one. That interface, and the PaintedItem children it makes,
 * keep no copy of the widget's state: they call the look's callbacks whenever a reader asks. The
 * announce functions tell readers that something changed, so they belong after the change itself.
 */
#include "gallery/src/accessibility/accessible_look.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>
#include <mutex>

namespace delmora {

using namespace Qt::StringLiterals;

namespace {

// Carries a widget's look as its child, so the look lives and dies with the widget. When the
// widget takes the focus, a reader is told what has it: Qt tells of the widget alone, where the
// keys are on one of its painted items.
class LookHolder final : public QObject {
 public:
  LookHolder(AccessibleLook look, QWidget* widget) : QObject(widget), look(std::move(look)) {
    // lookOf and setAccessibleLook find the holder by this name, so the three places must agree.
    setObjectName(u"delmoraAccessibleLook"_s);
    widget->installEventFilter(this);
  }
  AccessibleLook look;

 protected:
  // Returning false lets the event go on to the widget; the filter only watches.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The holder is the context of the queued call, so the call is dropped if the look is replaced
    // or the widget deleted before it runs.
    if (watched == parent() && event->type() == QEvent::FocusIn)
      // After Qt's own telling.
      QMetaObject::invokeMethod(
          this, [this] { tellFocus(); }, Qt::QueuedConnection);
    return false;
  }

 private:
  void tellFocus() {
    auto* widget = static_cast<QWidget*>(parent());
    // The call runs later than the event, so the focus may have moved on by now. While a popup is
    // open the keys belong to it, and telling of an item here would mislead.
    if (!QAccessible::isActive() || !widget->hasFocus() || QApplication::activePopupWidget())
      return;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    // For a painted control this is the item whose focused flag is set. When no item has it, Qt's
    // own announcement of the widget stands alone.
    QAccessibleInterface* inside = face ? face->focusChild() : nullptr;
    if (!inside) return;
    QAccessibleEvent focus(inside, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
  }
};

// Searches direct children only, or a parent would answer with the look of a widget inside it. The
// pointer holds until the look is replaced, so callers fetch it anew instead of keeping it.
const AccessibleLook* lookOf(QObject* object) {
  auto* holder =
      object->findChild<LookHolder*>(u"delmoraAccessibleLook"_s, Qt::FindDirectChildrenOnly);
  return holder ? &holder->look : nullptr;
}

// Item and control need each other, so the item's methods that use the control are defined below,
// once PaintedControl is complete.
class PaintedControl;

// One painted item of a widget, a child of the widget's interface.
class PaintedItem final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  PaintedItem(PaintedControl* parent, int index) : m_parent(parent), m_index(index) {}

  bool isValid() const override;
  // An item has no QObject behind it; Qt knows it by the id that PaintedControl::child registers.
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  // The cast matters because the class has two bases at different addresses, and the caller turns
  // the void pointer straight back into the action interface.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override;
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // Reads the item afresh from the look on each call. Empty when the list has become shorter than
  // this index.
  std::optional<AccessibleItem> item() const;
  // Not owned. The control deletes its items before it goes, so the pointer outlasts them.
  PaintedControl* m_parent;
  int m_index;
};

// The interface of a widget with a look: its role, name, state, value and press action, and
// its painted items as children. A shown value is its text as well: the platform bridges pass a
// control's text on, where they drop a value that is not a number.
class PaintedControl final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  PaintedControl(QWidget* widget, const AccessibleLook& look)
      : QAccessibleWidget(widget, look.role) {}
  // The items are registered with Qt's cache, so they are deleted through it by id; deleting them
  // directly would leave stale entries.
  ~PaintedControl() override {
    for (QAccessible::Id id : m_itemIds) QAccessible::deleteAccessibleInterface(id);
  }

  // Looked up on each call because setAccessibleLook may swap the look under a living interface.
  // Null once the widget is gone or has no look.
  const AccessibleLook* look() const { return isValid() ? lookOf(object()) : nullptr; }
  QWidget* painted() const { return widget(); }

  // Each call runs the look's callback and builds a new list, so loops below take one copy and
  // stay on it.
  QList<AccessibleItem> items() const {
    const AccessibleLook* l = look();
    return l && l->items ? l->items() : QList<AccessibleItem>{};
  }

  QAccessible::Role role() const override {
    const AccessibleLook* l = look();
    return l ? l->role : QAccessibleWidget::role();
  }

  QString text(QAccessible::Text t) const override {
    const AccessibleLook* l = look();
    // A value from the look comes before the widget's own, whereas a name from the look, further
    // down, is used only when the widget has none.
    if (t == QAccessible::Value && l && l->value) return l->value();
    QString own = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && own.isEmpty() && l && l->name) return l->name();
    // Without a description of its own the widget is described by its tool tip, which is
    // markup: a reader is given the text the tool tip shows.
    if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty() &&
        Qt::mightBeRichText(own)) {
      QTextDocument shown;
      shown.setHtml(own);
      return shown.toPlainText();
    }
    return own;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The text interface is offered only with a value callback; other controls would otherwise
    // appear to readers as empty text.
    if (const AccessibleLook* l = look(); type == QAccessible::TextInterface && l && l->value)
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The shown value, read only, with no cursor or selection of its own.
  QString text(int start, int end) const override { return shownValue().mid(start, end - start); }
  int characterCount() const override { return int(shownValue().size()); }
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  int selectionCount() const override { return 0; }
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  // The whole value is one run without attributes, whatever offset is asked for.
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    // The look can only take a control out of use. A widget that Qt itself has disabled stays
    // disabled even when the callback returns true.
    if (const AccessibleLook* l = look(); l && l->enabled && !l->enabled()) s.disabled = true;
    // An open popup takes the keys, so the control behind it must not claim the focus as well.
    if (openPopup()) s.focused = false;
    // Its items take the focus, each a stop of its own; it is none itself.
    if (itemsTakeFocus()) s.focusable = s.focused = false;
    // Having the callback makes the control checkable; its result says whether it is checked. The
    // selected and expanded parts below work the same way.
    if (const AccessibleLook* l = look(); l && l->checked) {
      s.checkable = true;
      s.checked = l->checked();
    }
    if (const AccessibleLook* l = look(); l && l->selected) {
      s.selectable = true;
      s.selected = l->selected();
    }
    if (const AccessibleLook* l = look(); l && l->expanded) {
      s.expandable = true;
      s.expanded = l->expanded();
      // Qt has separate flags for open and closed, so both are set, as opposites.
      s.collapsed = !s.expanded;
    }
    return s;
  }

  // An open popup counts as one more child, after the others: with three items the count is 4 and
  // the popup has index 3.
  int childCount() const override { return ownChildCount() + (openPopup() ? 1 : 0); }
  QAccessibleInterface* child(int index) const override {
    if (QWidget* popup = openPopup(); popup && index == ownChildCount())
      return QAccessible::queryAccessibleInterface(popup);
    // Without painted items the real child widgets are reported. With them the real children are
    // left out, as in ownChildCount.
    const int painted = int(items().size());
    if (!painted) return QAccessibleWidget::child(index);
    if (index < 0 || index >= painted) return nullptr;
    // Items hold only an index and read everything else live, so they are kept while the count is
    // the same, and with them the ids a reader may hold. Going from 3 to 5 items deletes the three
    // and registers five new ones.
    if (m_itemIds.size() != painted) {
      for (QAccessible::Id id : m_itemIds) QAccessible::deleteAccessibleInterface(id);
      m_itemIds.clear();
      for (int i = 0; i < painted; ++i)
        m_itemIds.append(QAccessible::registerAccessibleInterface(
            new PaintedItem(const_cast<PaintedControl*>(this), i)));
    }
    // Goes through the id, as the cache owns the interface.
    return QAccessible::accessibleInterface(m_itemIds[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // The popup is recognised by its widget, and its index must match the one child() accepts for
    // it.
    if (QWidget* popup = openPopup(); popup && child && child->object() == popup)
      return ownChildCount();
    // Compares with the items registered so far and creates none, so an item can be found only
    // after child() has made it.
    for (int i = 0; i < m_itemIds.size(); ++i)
      if (QAccessible::accessibleInterface(m_itemIds[i]) == child) return i;
    return QAccessibleWidget::indexOfChild(child);
  }
  // The painted item the keys are on while the widget has them.
  QAccessibleInterface* focusChild() const override {
    // Items count as focus stops only when the look can move the focus to them; otherwise Qt's
    // answer for the widget is used.
    if (!itemsTakeFocus() || !widget()->hasFocus()) return QAccessibleWidget::focusChild();
    const QList<AccessibleItem> painted = items();
    for (int i = 0; i < painted.size(); ++i)
      if (painted[i].focused) return child(i);
    return nullptr;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // The point is in screen coordinates, and so is the geometry of a popup that is a window. The
    // popup is asked first because it lies on top.
    if (QWidget* popup = openPopup(); popup && popup->geometry().contains(x, y))
      return QAccessible::queryAccessibleInterface(popup);
    const QList<AccessibleItem> painted = items();
    if (painted.isEmpty()) return QAccessibleWidget::childAt(x, y);
    // Item rectangles are in the widget's coordinates, so the point is converted once before the
    // search. Where items overlap, the first in the list wins.
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < painted.size(); ++i)
      if (painted[i].rect.contains(local)) return child(i);
    return nullptr;
  }

  // A control out of use offers nothing; one in use its press and, as Qt's own controls do,
  // the focus when it takes it.
  QStringList actionNames() const override {
    // Asks state() rather than the widget, so the look's enabled callback counts as well.
    if (state().disabled) return {};
    QStringList names;
    if (const AccessibleLook* l = look(); l && l->press) {
      names << pressAction();
      // A checkable control offers its one press under both names, as readers may look for either.
      if (l->checked) names << toggleAction();
    }
    QStringList own = QAccessibleWidget::actionNames();
    // The control is no focus stop when its items are, so it must not offer to take the focus
    // itself.
    if (itemsTakeFocus()) own.removeAll(setFocusAction());
    return names + own;
  }
  void doAction(const QString& name) override {
    // Refuses actions not on offer at this moment, disabled controls included. Press and toggle
    // are listed by the look only when it has a press callback, so the call below finds one.
    if (!actionNames().contains(name)) return;
    if (name == pressAction() || name == toggleAction())
      look()->press();
    else
      QAccessibleWidget::doAction(name);
  }

 private:
  bool itemsTakeFocus() const {
    const AccessibleLook* l = look();
    return l && l->items && l->focusItem;
  }
  int ownChildCount() const {
    const int painted = int(items().size());
    return painted ? painted : QAccessibleWidget::childCount();
  }
  // Null unless the popup exists and is visible, so a popup that is kept but hidden counts as
  // closed.
  QWidget* openPopup() const {
    const AccessibleLook* l = look();
    QWidget* popup = l && l->popup ? l->popup() : nullptr;
    return popup && popup->isVisible() ? popup : nullptr;
  }
  QString shownValue() const {
    const AccessibleLook* l = look();
    return l && l->value ? l->value() : QString();
  }

  // Mutable because child() is const in Qt's interface but creates the items on first use.
  mutable QList<QAccessible::Id> m_itemIds;
};

// Items can outlive their place in the list: when four items shrink to two, those at index 2 and 3
// become invalid until child() rebuilds the set.
bool PaintedItem::isValid() const {
  return m_parent->isValid() && m_index < int(m_parent->items().size());
}

QAccessibleInterface* PaintedItem::parent() const {
  return m_parent;
}

std::optional<AccessibleItem> PaintedItem::item() const {
  const QList<AccessibleItem> items = m_parent->items();
  if (m_index >= int(items.size())) return std::nullopt;
  return items[m_index];
}

QString PaintedItem::text(QAccessible::Text t) const {
  const std::optional<AccessibleItem> i = item();
  return i && t == QAccessible::Name ? i->name : QString();
}

QRect PaintedItem::rect() const {
  const std::optional<AccessibleItem> i = item();
  if (!i) return {};
  // Only the corner is moved to screen coordinates; the size stays as painted.
  return {m_parent->painted()->mapToGlobal(i->rect.topLeft()), i->rect.size()};
}

QAccessible::Role PaintedItem::role() const {
  const AccessibleLook* l = m_parent->look();
  // Button is the fallback for a reader that still holds the item after the look has gone.
  return l ? l->itemRole : QAccessible::Button;
}

QAccessible::State PaintedItem::state() const {
  QAccessible::State s;
  const std::optional<AccessibleItem> i = item();
  if (!i) return s;
  // An item was found, so the control has a look: without one, items() is empty. That is why the
  // pointer is used without a check.
  s.focusable = bool(m_parent->look()->focusItem);
  s.selectable = true;
  s.selected = i->selected;
  // The flag marks the item the keys would act on; it has the focus only while the widget does.
  s.focused = i->focused && m_parent->painted()->hasFocus();
  // Takes the control's full state, so items go out of use together with it, for whichever reason.
  s.disabled = m_parent->state().disabled;
  return s;
}

QStringList PaintedItem::actionNames() const {
  const AccessibleLook* l = m_parent->look();
  if (!isValid() || !l || m_parent->state().disabled) return {};
  QStringList names;
  // Each action is offered only when its callback is set, which doAction relies on.
  if (l->pressItem) names << pressAction();
  if (l->focusItem) names << setFocusAction();
  return names;
}

void PaintedItem::doAction(const QString& name) {
  // After this check the name is one of the two listed actions, so anything but press means taking
  // the focus.
  if (!actionNames().contains(name)) return;
  const AccessibleLook* l = m_parent->look();
  if (name == pressAction())
    l->pressItem(m_index);
  else
    l->focusItem(m_index);
}

// Starting point of the looks below. Callbacks left unset stay empty, and the interfaces test for
// each before using it.
AccessibleLook withRole(QAccessible::Role role) {
  AccessibleLook look;
  look.role = role;
  return look;
}

// Returning null passes the object on to Qt's other factories, so widgets without a look keep
// their usual interface. The type is checked before the cast because Qt also asks about objects
// that are not widgets.
QAccessibleInterface* lookFactory(const QString&, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  const AccessibleLook* look = lookOf(object);
  return look ? new PaintedControl(static_cast<QWidget*>(object), *look) : nullptr;
}

}  // namespace

AccessibleLook AccessibleLook::button(std::function<void()> press, QAccessible::Role role) {
  AccessibleLook look = withRole(role);
  look.press = std::move(press);
  return look;
}

AccessibleLook AccessibleLook::menuButton(std::function<void()> press,
                                          std::function<QWidget*()> popup) {
  AccessibleLook look = button(std::move(press), QAccessible::ButtonMenu);
  // The lambda takes its own copy of popup, which is why the original can be moved into the look
  // afterwards. A null popup reads as collapsed.
  look.expanded = [popup] {
    QWidget* shown = popup();
    return shown && shown->isVisible();
  };
  look.popup = std::move(popup);
  return look;
}

AccessibleLook AccessibleLook::staticText() {
  return withRole(QAccessible::StaticText);
}

AccessibleLook AccessibleLook::text(std::function<QString()> text) {
  AccessibleLook look = staticText();
  // Serves as the name only while the widget has no accessible name of its own.
  look.name = std::move(text);
  return look;
}

AccessibleLook AccessibleLook::pageTab(std::function<bool()> selected,
                                       std::function<void()> press) {
  AccessibleLook look = button(std::move(press), QAccessible::PageTab);
  look.selected = std::move(selected);
  return look;
}

AccessibleLook AccessibleLook::pageTabList() {
  return withRole(QAccessible::PageTabList);
}

AccessibleLook AccessibleLook::disclosure(std::function<bool()> expanded,
                                          std::function<void()> press) {
  AccessibleLook look = button(std::move(press));
  look.expanded = std::move(expanded);
  return look;
}

AccessibleLook AccessibleLook::toggle(std::function<bool()> enabled, std::function<bool()> checked,
                                      std::function<void()> press) {
  AccessibleLook look = button(std::move(press), QAccessible::CheckBox);
  look.enabled = std::move(enabled);
  // Having this callback also adds the toggle action beside press.
  look.checked = std::move(checked);
  return look;
}

AccessibleLook AccessibleLook::comboBox(std::function<QString()> name,
                                        std::function<bool()> enabled,
                                        std::function<QString()> value,
                                        std::function<void()> press) {
  AccessibleLook look = button(std::move(press), QAccessible::ComboBox);
  look.name = std::move(name);
  look.enabled = std::move(enabled);
  // Besides the value itself, this makes the control offer its value through the text interface.
  look.value = std::move(value);
  return look;
}

AccessibleLook AccessibleLook::itemBar(std::function<QList<AccessibleItem>()> items,
                                       std::function<void(int)> pressItem,
                                       std::function<void(int)> focusItem) {
  AccessibleLook look = withRole(QAccessible::ToolBar);
  look.items = std::move(items);
  look.pressItem = std::move(pressItem);
  // May be left empty: the items can then still be pressed, but the control stays the single focus
  // stop.
  look.focusItem = std::move(focusItem);
  return look;
}

AccessibleLook AccessibleLook::list(std::function<QString()> name,
                                    std::function<QList<AccessibleItem>()> items,
                                    std::function<void(int)> pressItem,
                                    std::function<void(int)> focusItem) {
  // Built as an item bar first; both roles are then replaced, so readers hear of a list and its
  // entries.
  AccessibleLook look = itemBar(std::move(items), std::move(pressItem), std::move(focusItem));
  look.role = QAccessible::List;
  look.itemRole = QAccessible::ListItem;
  look.name = std::move(name);
  return look;
}

AccessibleLook AccessibleLook::alert() {
  return withRole(QAccessible::AlertMessage);
}

void setAccessibleLook(QWidget* widget, AccessibleLook look) {
  // Qt keeps the factories for the whole process; ours is added once.
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(lookFactory); });
  // An earlier look goes first, or the search by name could still find it. A PaintedControl
  // already made stays in use and picks up the new look at its next call.
  delete widget->findChild<LookHolder*>(u"delmoraAccessibleLook"_s, Qt::FindDirectChildrenOnly);
  // The widget is the holder's parent and deletes it, so the pointer is not kept.
  new LookHolder(std::move(look), widget);
  // Qt makes and keeps a widget's interface as soon as anything announces a change of it (its
  // name being set, for one): an interface made before the look was given is dropped.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
      made && !dynamic_cast<PaintedControl*>(made))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void announceShown(QWidget* widget) {
  // Qt 6.4 has no call that asks a reader to speak: the shown node, its name and an alert are
  // what the platform bridges pass on.
  for (QAccessible::Event type : {QAccessible::ObjectShow, QAccessible::NameChanged,
                                  QAccessible::DescriptionChanged, QAccessible::Alert}) {
    QAccessibleEvent event(widget, type);
    QAccessible::updateAccessibility(&event);
  }
}

void announceNameChange(QWidget* widget) {
  QAccessibleEvent event(widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

// The flags say which states changed, not their new values; a reader asks state() for those, so
// call this after the change. The next two functions work the same way.
void announceEnabledChange(QWidget* widget) {
  QAccessible::State changed;
  changed.disabled = true;
  QAccessibleStateChangeEvent event(widget, changed);
  QAccessible::updateAccessibility(&event);
}

void announceExpandedChange(QWidget* widget) {
  QAccessible::State changed;
  // Opening or closing flips both flags, so both are marked as changed.
  changed.expanded = true;
  changed.collapsed = true;
  QAccessibleStateChangeEvent event(widget, changed);
  QAccessible::updateAccessibility(&event);
}

void announceSelectedChange(QWidget* widget) {
  QAccessible::State changed;
  changed.selected = true;
  QAccessibleStateChangeEvent event(widget, changed);
  QAccessible::updateAccessibility(&event);
}

// The event carries the value passed in, not one read from the look, so the caller must pass what
// the look will now report.
void announceValueChange(QWidget* widget, const QString& value) {
  QAccessibleValueChangeEvent event(widget, value);
  QAccessible::updateAccessibility(&event);
}

// For moves between items while the widget keeps the focus; LookHolder covers the moment the
// widget gains it. The index counts as in child(), and one out of range announces nothing.
void announceItemFocus(QWidget* widget, int index) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  QAccessibleInterface* item = face ? face->child(index) : nullptr;
  if (!item) return;
  QAccessibleEvent event(item, QAccessible::Focus);
  QAccessible::updateAccessibility(&event);
}

}  // namespace delmora
