#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

#include "gallery/tests/screen_reader_on.h"

// The accessibility events Qt hands on to the platform's reader bridge while one lives: what a
// screen reader would be told. Only one records at a time.
class RecordedAccessibleEvents {
 public:
  struct Event {
    QPointer<QObject> object;
    QAccessible::Event type;
    QString name;  // the node's name when it was sent
  };

  // Qt hands on events only while the platform says a reader listens, as the platform's own
  // tests make it say.
  RecordedAccessibleEvents() : m_previous(QAccessible::installUpdateHandler(&record)) {
    s_current = this;
  }
  ~RecordedAccessibleEvents() {
    QAccessible::installUpdateHandler(m_previous);
    s_current = nullptr;
  }
  RecordedAccessibleEvents(const RecordedAccessibleEvents&) = delete;
  RecordedAccessibleEvents& operator=(const RecordedAccessibleEvents&) = delete;

  bool sent(const QObject* object, QAccessible::Event type) const {
    for (const Event& event : m_events)
      if (event.object == object && event.type == type) return true;
    return false;
  }
  // The names of the nodes a focus event went to, in order.
  QStringList focusedNames() const {
    QStringList names;
    for (const Event& event : m_events)
      if (event.type == QAccessible::Focus) names << event.name;
    return names;
  }
  void clear() { m_events.clear(); }

 private:
  static void record(QAccessibleEvent* event) {
    if (!s_current) return;
    QAccessibleInterface* face = event->accessibleInterface();
    s_current->m_events.append(
        {event->object(), event->type(), face ? face->text(QAccessible::Name) : QString()});
  }

  static inline RecordedAccessibleEvents* s_current = nullptr;
  ScreenReaderOn m_reader;
  QList<Event> m_events;
  QAccessible::UpdateHandler m_previous;
};

// The first shown node under `root` that `matches`, depth first; none.
inline QAccessibleInterface* findAccessible(
    QAccessibleInterface* root, const std::function<bool(QAccessibleInterface*)>& matches) {
  if (!root || root->state().invisible) return nullptr;
  if (matches(root)) return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (QAccessibleInterface* found = findAccessible(root->child(i), matches)) return found;
  return nullptr;
}
