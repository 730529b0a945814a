/*
 * Turns mouse events on a view's viewport into a row, a control index and a point that painting
 * code can read back. An event filter passes each position to one update step, which stores the
 * new state before repainting and signalling, so readers see the new values. Leaving the viewport
 * and vertical scrolling go through the same step with no point, which clears the hover.
 */
#include "app/widgets/lists/row_hover.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QScrollBar>

#include "app/widgets/lists/list_delegate.h"

RowHover::RowHover(QAbstractItemView& view) : QObject(&view), m_view(view), m_viewObject(&view) {
  setObjectName(QStringLiteral("rowHover"));
  view.setMouseTracking(true);
  view.viewport()->setMouseTracking(true);
  view.viewport()->setAttribute(Qt::WA_Hover);
  view.viewport()->installEventFilter(this);
  // The rows move under a still pointer when the list scrolls.
  const auto forget = [this] { moveTo(std::nullopt); };
  connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, forget);
}

void RowHover::follow(QAbstractItemView& view) {
  // The view is the new object's parent and deletes it, and a second call for the same view adds
  // nothing.
  if (!of(view)) new RowHover(view);
}

const RowHover* RowHover::of(const QAbstractItemView& view) {
  return view.findChild<RowHover*>(QString(), Qt::FindDirectChildrenOnly);
}

int RowHover::rowOf(const QAbstractItemView& view) {
  const RowHover* hover = of(view);
  return hover ? hover->m_row : -1;
}

bool RowHover::eventFilter(QObject*, QEvent* event) {
  // Once the view's own destructor has run, its meta-object is that of a base class, so this test
  // fails and m_view is not called.
  if (!m_viewObject->inherits("QAbstractItemView")) return false;
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::HoverEnter: {
      const QPoint point = event->type() == QEvent::MouseMove
                               ? static_cast<QMouseEvent*>(event)->position().toPoint()
                               : static_cast<QHoverEvent*>(event)->position().toPoint();
      moveTo(point);
      break;
    }
    case QEvent::Leave:
    case QEvent::HoverLeave:
      moveTo(std::nullopt);
      break;
    default:
      break;
  }
  // The event is only observed, so the view still handles it.
  return false;
}

void RowHover::moveTo(std::optional<QPoint> point) {
  const QModelIndex index = point ? m_view.indexAt(*point) : QModelIndex();
  m_point = index.isValid() ? point : std::nullopt;
  int control = -1;
  if (const auto* delegate = qobject_cast<ListDelegate*>(m_view.itemDelegateForIndex(index))) {
    const QList<ListControl> shown = delegate->controlsOf(index);
    for (int i = 0; i < shown.size() && control < 0; ++i)
      if (shown[i].enabled && shown[i].rect.contains(*point)) control = i;
  }
  const int row = index.row();
  // m_point is already updated here, so it follows moves within one control although no signal is
  // sent.
  if (row == m_row && control == m_control) return;
  const int left = m_row;
  m_row = row;
  m_control = control;
  repaintRow(left);
  if (row != left) repaintRow(row);
  emit moved();
}

void RowHover::repaintRow(int row) {
  // The row being left may have gone from the model since it was stored.
  if (row < 0 || !m_view.model() || row >= m_view.model()->rowCount()) return;
  const QRect first = m_view.visualRect(m_view.model()->index(row, 0));
  // Column 0 gives only the top and height; the update spans the viewport so that the cells of the
  // other columns repaint too.
  m_view.viewport()->update(QRect(0, first.top(), m_view.viewport()->width(), first.height()));
}
