/*
 * Makes buttons that exist only as paint reachable to assistive technology as children of the list
 * view. The view holds two callbacks, one naming the buttons now in view and one pressing a
 * button, and the accessible interfaces ask the first again on every query instead of keeping
 * names or places. Qt gets the list's interface from the factory installed by the constructor, and
 * that interface makes and registers the button interfaces on demand. A press runs from doAction
 * through pressPainted to the press callback. Until setPaintedButtons is called the list has no
 * children and a press does nothing.
 */
#include "app/features/fiscal_entry/view/fiscal_entry_queue_list.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <mutex>

namespace {

using PaintedButton = FiscalEntryQueueList::PaintedButton;

// Row and hit together are a button's identity. Name and rect are left out because they can change
// while the button stays the same, as when scrolling moves it.
bool sameTarget(const PaintedButton& button, int row, const TileHit& hit) {
  return button.row == row && button.hit.kind == hit.kind && button.hit.action == hit.action &&
         button.hit.line == hit.line;
}

// One painted button as assistive technology sees it: a push button with the tile's name for
// it, standing where it is painted, pressed like a click.
class PaintedButtonAccessible final : public QAccessibleInterface,
                                      public QAccessibleActionInterface {
 public:
  PaintedButtonAccessible(FiscalEntryQueueList* list, int row, TileHit hit)
      : m_list(list), m_row(row), m_hit(hit) {}

  // An interface outlives its button's time in view: once the button is no longer among the
  // painted ones it turns invalid, and it is valid again if the same row and hit come back.
  bool isValid() const override { return m_list && current().has_value(); }
  // With no QObject behind the button, Qt cannot find or clean up this interface by object; the
  // list's interface tracks it by id instead.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation) const override {
    return {};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override {
    const auto button = current();
    return kind == QAccessible::Name && button ? button->name : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const auto button = current();
    if (!button || !m_list) return {};
    // Button rects are in viewport coordinates, so the mapping starts from the viewport; starting
    // from the list would be off by its frame.
    const QWidget* viewport = m_list->viewport();
    return QRect(viewport->mapToGlobal(button->rect.topLeft()), button->rect.size());
  }
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !isValid();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The result travels as a void pointer, so the cast to the action base must happen here, where
    // the compiler can still adjust the address.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    // Checked at the moment of the press, so a client holding on to a button that has left the
    // view presses nothing.
    if (name == pressAction() && isValid()) m_list->pressPainted(m_row, m_hit);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

  bool names(int row, const TileHit& hit) const {
    return m_row == row && m_hit.kind == hit.kind && m_hit.action == hit.action &&
           m_hit.line == hit.line;
  }

 private:
  // Finds the button afresh through the list's callback, so name and rect are as current as that
  // callback; empty when the list is gone or the button is not in view.
  std::optional<PaintedButton> current() const {
    if (!m_list) return std::nullopt;
    for (const PaintedButton& button : m_list->paintedButtons())
      if (sameTarget(button, m_row, m_hit)) return button;
    return std::nullopt;
  }

  QPointer<FiscalEntryQueueList> m_list;
  int m_row;
  TileHit m_hit;
};

// The list itself: its children are the painted buttons of the tiles in view, in painting
// order; each keeps one interface (and id) for as long as it stays in view.
class QueueListAccessible final : public QAccessibleWidget {
 public:
  explicit QueueListAccessible(FiscalEntryQueueList* list)
      : QAccessibleWidget(list, QAccessible::List) {}
  ~QueueListAccessible() override {
    // Interfaces registered without a QObject stay in Qt's cache until deleted by id, so the
    // list's interface removes the ones it made.
    for (QAccessible::Id id : std::as_const(m_ids)) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return int(list()->paintedButtons().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<PaintedButton> buttons = list()->paintedButtons();
    // The buttons can change between a client's childCount and child calls, so an index past the
    // end is answered with null.
    if (index < 0 || index >= buttons.size()) return nullptr;
    return interfaceFor(buttons[index]);
  }
  // Comparing pointers works because interfaceFor gives the same interface for the same button;
  // the search may register interfaces for buttons not asked about before.
  int indexOfChild(const QAccessibleInterface* child) const override {
    const QList<PaintedButton> buttons = list()->paintedButtons();
    for (int i = 0; i < buttons.size(); ++i)
      if (interfaceFor(buttons[i]) == child) return i;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Clients ask in screen coordinates, while the painted rects belong to the viewport.
    const QPoint at = list()->viewport()->mapFromGlobal(QPoint(x, y));
    for (const PaintedButton& button : list()->paintedButtons())
      if (button.rect.contains(at)) return interfaceFor(button);
    return nullptr;
  }

 private:
  FiscalEntryQueueList* list() const { return static_cast<FiscalEntryQueueList*>(widget()); }

  QAccessibleInterface* interfaceFor(const PaintedButton& button) const {
    for (QAccessible::Id id : std::as_const(m_ids)) {
      // The cast holds because m_ids receives only ids of interfaces made below; an id Qt no
      // longer knows gives null and is passed over.
      auto* known = static_cast<PaintedButtonAccessible*>(QAccessible::accessibleInterface(id));
      if (known && known->names(button.row, button.hit)) return known;
    }
    auto* made = new PaintedButtonAccessible(list(), button.row, button.hit);
    m_ids.append(QAccessible::registerAccessibleInterface(made));
    return made;
  }

  // Mutable because the const queries above create interfaces the first time a button is asked
  // for.
  mutable QList<QAccessible::Id> m_ids;
};

QAccessibleInterface* queueListFactory(const QString& className, QObject* object) {
  // Null tells Qt that this factory does not serve the class, so it goes on looking elsewhere.
  if (className != QLatin1String("FiscalEntryQueueList")) return nullptr;
  auto* list = qobject_cast<FiscalEntryQueueList*>(object);
  return list ? new QueueListAccessible(list) : nullptr;
}

}  // namespace

FiscalEntryQueueList::FiscalEntryQueueList(QWidget* parent) : QListView(parent) {
  // Qt keeps its factories for the process; this one is added once.
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(queueListFactory); });
}

void FiscalEntryQueueList::setPaintedButtons(ButtonsInView buttons, Press press) {
  m_buttons = std::move(buttons);
  m_press = std::move(press);
}

QList<PaintedButton> FiscalEntryQueueList::paintedButtons() const {
  return m_buttons ? m_buttons() : QList<PaintedButton>();
}

void FiscalEntryQueueList::pressPainted(int row, const TileHit& hit) const {
  if (m_press) m_press(row, hit);
}
