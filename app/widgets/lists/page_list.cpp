#include "app/widgets/lists/page_list.h"

#include <QScrollArea>
#include <QWheelEvent>
#include <algorithm>

PageList::PageList(std::function<int(int width)> rowsHeight, QWidget* parent)
    : QListView(parent), m_rowsHeight(std::move(rowsHeight)) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void PageList::rowsResized() {
  updateGeometry();
}

int PageList::heightForWidth(int width) const {
  const QMargins frame = contentsMargins();
  return m_rowsHeight(width - frame.left() - frame.right()) + frame.top() + frame.bottom();
}

QSize PageList::sizeHint() const {
  return {width(), heightForWidth(width())};
}

QSize PageList::minimumSizeHint() const {
  return {0, 0};
}

QScrollArea* PageList::page() const {
  for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
    auto* page = qobject_cast<QScrollArea*>(up);
    if (page && page->widget() && page->widget()->isAncestorOf(this)) return page;
  }
  return nullptr;
}

void PageList::scrollTo(const QModelIndex& index, ScrollHint) {
  const QRect row = visualRect(index);
  QScrollArea* shown = page();
  if (!row.isValid() || !shown) return;
  // Its foot, then its head: a row taller than the page shows from its top.
  const QRect onPage(viewport()->mapTo(shown->widget(), row.topLeft()), row.size());
  shown->ensureVisible(onPage.left(), onPage.bottom(), 0, 0);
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
  // A page of the page, not of the list (which is all its rows high): to the last row starting
  // within a page's height down, or the first within it up, a row at the least.
  const bool down = action == MovePageDown;
  const int from = visualRect(current).top();
  const int to = down ? from + shown->viewport()->height() : from - shown->viewport()->height();
  const int rows = model()->rowCount(rootIndex());
  int target = current.row();
  for (int row = current.row() + (down ? 1 : -1); row >= 0 && row < rows; row += down ? 1 : -1) {
    const int top = visualRect(model()->index(row, 0, rootIndex())).top();
    if (down ? top > to : top < to) break;
    target = row;
  }
  if (target == current.row()) target = std::clamp(target + (down ? 1 : -1), 0, rows - 1);
  return model()->index(target, 0, rootIndex());
}

void PageList::wheelEvent(QWheelEvent* event) {
  // The page scrolls; the list has nothing of its own to scroll.
  event->ignore();
}
