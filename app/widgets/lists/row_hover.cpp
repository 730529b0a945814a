#include "app/widgets/lists/row_hover.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QScrollBar>

RowHover::RowHover(QAbstractItemView& view) : QObject(&view), m_view(view) {
  setObjectName(QStringLiteral("rowHover"));
  view.setMouseTracking(true);
  view.viewport()->setMouseTracking(true);
  view.viewport()->setAttribute(Qt::WA_Hover);
  view.viewport()->installEventFilter(this);
  // The rows move under a still pointer when the list scrolls.
  const auto forget = [this] { moveTo(-1); };
  connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, forget);
}

void RowHover::follow(QAbstractItemView& view) {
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
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::HoverEnter: {
      const QPoint point = event->type() == QEvent::MouseMove
                               ? static_cast<QMouseEvent*>(event)->position().toPoint()
                               : static_cast<QHoverEvent*>(event)->position().toPoint();
      moveTo(m_view.indexAt(point).row());
      break;
    }
    case QEvent::Leave:
    case QEvent::HoverLeave:
      moveTo(-1);
      break;
    default:
      break;
  }
  return false;
}

void RowHover::moveTo(int row) {
  if (row == m_row) return;
  const int left = m_row;
  m_row = row;
  repaintRow(left);
  repaintRow(row);
}

void RowHover::repaintRow(int row) {
  if (row < 0 || !m_view.model() || row >= m_view.model()->rowCount()) return;
  const QRect first = m_view.visualRect(m_view.model()->index(row, 0));
  m_view.viewport()->update(QRect(0, first.top(), m_view.viewport()->width(), first.height()));
}
