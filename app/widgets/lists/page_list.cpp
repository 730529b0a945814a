#include "app/widgets/lists/page_list.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "gallery/src/theme/theme_scope.h"

PageList::PageList(Flow flow, QWidget* parent) : QListView(parent) {
  if (flow == Flow::Wrapping) {
    setFlow(QListView::LeftToRight);
    setWrapping(true);
  }
  setResizeMode(QListView::Fixed);
  setUniformItemSizes(false);
  setSpacing(0);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void PageList::setModel(QAbstractItemModel* model) {
  for (const QMetaObject::Connection& connection : m_connections) disconnect(connection);
  QListView::setModel(model);
  if (model) {
    // After the view's own: a layout done here takes the place of the one it posts. The view
    // does not place its items again when their data change, though their sizes may.
    const auto changed = [this] { rowsResized(); };
    m_connections[0] = connect(model, &QAbstractItemModel::modelReset, this, changed);
    m_connections[1] = connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    m_connections[2] = connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    m_connections[3] = connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    m_connections[4] = connect(model, &QAbstractItemModel::rowsMoved, this, changed);
    m_connections[5] = connect(model, &QAbstractItemModel::dataChanged, this, changed);
  }
  rowsResized();
}

void PageList::rowsResized() {
  m_measuredWidth = -1;
  updateGeometry();
  if (width() > 0) doItemsLayout();
}

int PageList::heightForWidth(int width) const {
  if (width == m_measuredWidth) return m_measuredHeight;
  const QMargins frame = contentsMargins();
  const int inside = width - frame.left() - frame.right();
  int height = frame.top() + frame.bottom();
  if (QAbstractItemModel* rows = model()) {
    // The view's own static layout, without spacing: each row under the last, or, wrapping, an
    // item that would reach the right edge starting a new line of items, as high as its highest.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(0, 0, inside, 0);
    const bool wraps = isWrapping();
    int across = 0, lineTop = 0, lineHeight = 0;
    for (int row = 0, count = rows->rowCount(rootIndex()); row < count; ++row) {
      if (isRowHidden(row)) continue;
      const QModelIndex index = rows->index(row, modelColumn(), rootIndex());
      const QSize hint = itemDelegateForIndex(index)->sizeHint(option, index);
      if (!wraps || across + hint.width() >= inside) {
        lineTop += lineHeight;
        lineHeight = across = 0;
      }
      across += hint.width();
      lineHeight = std::max(lineHeight, hint.height());
    }
    height += lineTop + lineHeight;
  }
  m_measuredWidth = width;
  m_measuredHeight = height;
  return height;
}

// As wide as it stands: a hint of no width has the page's layout ask the rows' height at widths
// far narrower than any it is given, where every row's text wraps word by word.
QSize PageList::sizeHint() const {
  return {width(), heightForWidth(width())};
}

QSize PageList::minimumSizeHint() const {
  return {0, 0};
}

bool PageList::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event) || event->type() == QEvent::FontChange)
    rowsResized();
  return QListView::event(event);
}

void PageList::resizeEvent(QResizeEvent* event) {
  // Not the list view's own: set to adjust to its size (setUpVaryingRowList), it would place the
  // rows again later for a change of height alone, and they would be painted twice. They stand
  // where the width puts them, and take a new width before the next paint.
  QAbstractItemView::resizeEvent(event);
  if (event->size().width() != event->oldSize().width()) doItemsLayout();
}

QScrollArea* PageList::page() const {
  for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
    auto* page = qobject_cast<QScrollArea*>(up);
    if (page && page->widget() && page->widget()->isAncestorOf(this)) return page;
  }
  return nullptr;
}

void PageList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QListView::currentChanged(current, previous);
  // Made current by the keys or a click; a row set current from elsewhere moves no page.
  if (current.isValid() && hasFocus()) bringIntoSight(current);
}

void PageList::bringIntoSight(const QModelIndex& index) {
  const QRect row = visualRect(index);
  QScrollArea* shown = page();
  if (!row.isValid() || !shown) return;
  // Just past its foot, then its head: a row higher than the page shows from its top.
  const QRect onPage(viewport()->mapTo(shown->widget(), row.topLeft()), row.size());
  shown->ensureVisible(onPage.left(), onPage.bottom() + 1, 0, 0);
  shown->ensureVisible(onPage.left(), onPage.top(), 0, 0);
}

QRect PageList::inSight(const QRect& onViewport) const {
  const QRect rect = onViewport & viewport()->rect();
  const QScrollArea* shown = page();
  if (!shown) return rect;
  const QWidget& sight = *shown->viewport();
  const QRect onSight(viewport()->mapTo(&sight, rect.topLeft()), rect.size());
  const QRect seen = onSight & sight.rect();
  return seen.isEmpty() ? QRect() : QRect(viewport()->mapFrom(&sight, seen.topLeft()), seen.size());
}

QModelIndex PageList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QScrollArea* shown = page();
  const QModelIndex current = currentIndex();
  if (!shown || !current.isValid() || (action != MovePageUp && action != MovePageDown))
    return QListView::moveCursor(action, modifiers);
  return pageAway(current, action == MovePageDown, shown->viewport()->height());
}

QModelIndex PageList::pageAway(const QModelIndex& current, bool down, int pageHeight) const {
  // A page of the page, not of the list (which is all its rows high): to the farthest line of
  // items starting within a page's height, or to the next line when none does, at the item of
  // that line nearest the current one's column.
  const QRect from = visualRect(current);
  const int step = down ? 1 : -1;
  const int reach = from.top() + step * pageHeight;
  const int rows = model()->rowCount(rootIndex());
  std::optional<int> lineTop;
  int target = current.row(), distance = std::numeric_limits<int>::max();
  for (int row = current.row() + step; row >= 0 && row < rows; row += step) {
    if (isRowHidden(row)) continue;
    const QRect item = visualRect(model()->index(row, modelColumn(), rootIndex()));
    if (item.top() == from.top()) continue;
    if (item.top() != lineTop) {
      if (lineTop && (down ? item.top() > reach : item.top() < reach)) break;
      lineTop = item.top();
      distance = std::numeric_limits<int>::max();
    }
    if (const int away = std::abs(item.left() - from.left()); away < distance) {
      distance = away;
      target = row;
    }
  }
  return model()->index(target, modelColumn(), rootIndex());
}

void PageList::wheelEvent(QWheelEvent* event) {
  // The page scrolls; the list has nothing of its own to scroll.
  event->ignore();
}
