/*
 * Several sources that can change how cells are laid out end in one increment of a counter: events
 * filtered from the view and its viewport, a table's header signals and the signals of followed
 * delegates.
 */
#include "app/widgets/lists/list_layout_watch.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include "gallery/src/theme/theme_scope.h"

ListLayoutWatch::ListLayoutWatch(QAbstractItemView& view) : m_view(&view) {
  view.installEventFilter(this);
  // The viewport can change size alone, as when a scroll bar appears beside it.
  view.viewport()->installEventFilter(this);
  if (auto* table = qobject_cast<QTableView*>(&view))
    for (QHeaderView* header : {table->horizontalHeader(), table->verticalHeader()})
      connect(header, &QHeaderView::sectionResized, this, &ListLayoutWatch::moveOn);
}

void ListLayoutWatch::follow(const QAbstractItemDelegate& delegate) {
  // A second connection would count each change twice.
  if (m_followed.contains(&delegate)) return;
  m_followed.insert(&delegate, connect(&delegate, &QAbstractItemDelegate::sizeHintChanged, this,
                                       &ListLayoutWatch::moveOn));
  // Another delegate may come to live where this one was.
  connect(&delegate, &QObject::destroyed, this, [this, gone = &delegate] {
    m_followed.remove(gone);
    moveOn();
  });
}

bool ListLayoutWatch::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::EnabledChange:
      moveOn();
      break;
    default:
      if (watched == m_view && delmora::ThemeScope::rereadsTheme(*event)) moveOn();
  }
  // Events are only counted, not consumed, so the view still handles them.
  return QObject::eventFilter(watched, event);
}
