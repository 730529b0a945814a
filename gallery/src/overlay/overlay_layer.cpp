/*
 * Keeps overlay entries above a window's other children. insert and remove change the list, while
 * the event filter on the window places the entries again on a resize and raises them when another
 * child widget arrives. Entries are held by QPointer, so one deleted elsewhere leaves a null that
 * the loops skip.
 */
#include "gallery/src/overlay/overlay_layer.h"

#include <QChildEvent>
#include <QEvent>

#include "gallery/src/theme/theme_scope.h"

namespace delmora {

OverlayLayer::OverlayLayer(QWidget& window) : QObject(&window), m_window(window) {
  window.installEventFilter(this);
}

OverlayLayer& OverlayLayer::of(QWidget* context) {
  QWidget* window = context->window();
  // Direct children only, so the layer of a window nested in this one is not taken for its own.
  if (auto* layer = window->findChild<OverlayLayer*>(QString(), Qt::FindDirectChildrenOnly))
    return *layer;
  return *new OverlayLayer(*window);
}

void OverlayLayer::insert(OverlayEntry* entry) {
  m_entries.append(entry);
  entry->setParent(&m_window);
  ThemeScope::refresh(*entry);
  entry->place(m_window.rect());
  entry->show();
  entry->raise();
}

void OverlayLayer::remove(OverlayEntry* entry) {
  // A second remove of the same entry stops here.
  if (!m_entries.removeOne(entry)) return;
  entry->hide();
  entry->deleteLater();
}

bool OverlayLayer::contains(const OverlayEntry* entry) const {
  return entry && m_entries.contains(const_cast<OverlayEntry*>(entry));
}

QList<OverlayEntry*> OverlayLayer::entries() const {
  QList<OverlayEntry*> result;
  for (const auto& entry : m_entries)
    if (entry) result.append(entry);
  return result;
}

// Raising from the bottom up leaves the newest entry on top.
void OverlayLayer::restack() {
  for (const auto& entry : m_entries)
    if (entry) entry->raise();
}

bool OverlayLayer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &m_window) {
    if (event->type() == QEvent::Resize) {
      for (const auto& entry : m_entries)
        if (entry) entry->place(m_window.rect());
    } else if (event->type() == QEvent::ChildAdded) {
      // A widget added to the window later would otherwise be drawn over the entries.
      auto* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType() && !qobject_cast<OverlayEntry*>(child)) restack();
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace delmora
