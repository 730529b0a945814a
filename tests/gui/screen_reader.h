#pragma once

#include <QAccessible>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include "gallery/tests/screen_reader_on.h"

class QWidget;

// What a full read of a window's accessible tree found: the name of every node read, and the
// path (child indexes from the window) of each node that was no longer valid when reached.
struct AccessibleTreeRead {
  QStringList names;
  QStringList invalid;
};

// Reads the whole tree under `window` as a screen reader does: every node's name, description,
// role, state and place, then its children, the cells of lists and tables included.
AccessibleTreeRead readAccessibleTree(QWidget& window);

// An assistive-technology client in the test's own process: Qt's accessibility switched on and
// every event it sends heard. On each event the reader reads the interface the event names
// with what it shows under it, then fetches again, by the id it was given, every interface it
// read before and reads it too, as a client that keeps its objects' paths does. A reader stands for
// one test; Qt takes one plain function as its update handler, hence the one reader at a time.
class ScreenReader final {
 public:
  ScreenReader() {
    s_reader = this;
    m_previous = QAccessible::installUpdateHandler(&ScreenReader::heard);
  }
  ~ScreenReader() {
    QAccessible::installUpdateHandler(m_previous);
    s_reader = nullptr;
  }
  Q_DISABLE_COPY_MOVE(ScreenReader)

  // The buttons and check boxes a read found, by id, with the names they had.
  using Controls = QHash<QAccessible::Id, QString>;

  // Reads `root` and what it holds: names, places, states, roles and actions, and under each
  // child shown the children it holds, as a reader reviewing the screen does.
  Controls read(QAccessibleInterface* root) {
    Controls found;
    read(root, found);
    return found;
  }
  // Reads again every interface read so far, fetched by its id.
  void readKept() {
    for (const QAccessible::Id id : QList<QAccessible::Id>(m_kept.cbegin(), m_kept.cend())) {
      QAccessibleInterface* known = QAccessible::accessibleInterface(id);
      if (!known) {
        m_kept.remove(id);
        continue;
      }
      // A client asks an interface gone invalid for what it still tells.
      readOne(*known);
      if (QAccessibleInterface* parent = known->parent()) parent->indexOfChild(known);
    }
  }

  int events() const { return int(m_heard.size()); }
  // What each event heard told, in order.
  const QList<QAccessible::Event>& heard() const { return m_heard; }
  // What the last Focus event heard named, as a reader following the focus reads it; none when
  // none was heard or it is gone.
  QAccessibleInterface* lastFocused() const {
    return m_focused.isEmpty() ? nullptr : QAccessible::accessibleInterface(m_focused.last());
  }
  // What every Focus event heard named, in order; none where it is gone.
  QList<QAccessibleInterface*> focused() const {
    QList<QAccessibleInterface*> told;
    for (const QAccessible::Id id : m_focused) told.append(QAccessible::accessibleInterface(id));
    return told;
  }
  int childrenRead() const { return m_childrenRead; }

 private:
  void read(QAccessibleInterface* root, Controls& found) {
    if (!root || !root->isValid()) return;
    keep(*root, found);
    const int children = root->childCount();
    for (int i = 0; i < children; ++i) {
      QAccessibleInterface* child = root->child(i);
      if (!child) continue;
      ++m_childrenRead;
      child->parent();
      root->indexOfChild(child);
      if (child->state().invisible)
        keep(*child, found);
      else
        read(child, found);
    }
  }
  void keep(QAccessibleInterface& one, Controls& found) {
    const QAccessible::Id id = QAccessible::uniqueId(&one);
    m_kept.insert(id);
    readOne(one);
    const QAccessible::Role role = one.role();
    if (role == QAccessible::Button || role == QAccessible::CheckBox)
      found.insert(id, one.text(QAccessible::Name));
  }
  static void readOne(QAccessibleInterface& one) {
    one.text(QAccessible::Name);
    one.text(QAccessible::Description);
    one.rect();
    one.role();
    one.state();
    one.window();
    one.focusChild();
    if (QAccessibleActionInterface* actions = one.actionInterface()) actions->actionNames();
    if (QAccessibleTableCellInterface* cell = one.tableCellInterface()) {
      cell->rowIndex();
      cell->isSelected();
    }
  }

  static void heard(QAccessibleEvent* event) {
    if (!s_reader) return;
    s_reader->m_heard.append(event->type());
    if (event->type() == QAccessible::Focus)
      if (QAccessibleInterface* told = event->accessibleInterface())
        s_reader->m_focused.append(QAccessible::uniqueId(told));
    s_reader->read(event->accessibleInterface());
    s_reader->readKept();
  }

  inline static ScreenReader* s_reader = nullptr;
  ScreenReaderOn m_on;
  QAccessible::UpdateHandler m_previous = nullptr;
  QSet<QAccessible::Id> m_kept;
  QList<QAccessible::Event> m_heard;
  QList<QAccessible::Id> m_focused;
  int m_childrenRead = 0;
};
