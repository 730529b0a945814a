#include "app/widgets/lists/page_list_view.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <algorithm>
#include <cstdio>

#include "gallery/src/theme/theme_scope.h"

PageListView::PageListView(QWidget* parent) : QListView(parent) {
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setResizeMode(QListView::Fixed);
  setUniformItemSizes(false);
  setSpacing(0);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

void PageListView::setModel(QAbstractItemModel* model) {
  for (const QMetaObject::Connection& connection : m_connections) disconnect(connection);
  QListView::setModel(model);
  if (model) {
    // After the view's own: a layout done here takes the place of the one it posts. The view
    // does not place its items again when their data change, though their sizes may.
    const auto changed = [this] { rowsChanged(); };
    m_connections[0] = connect(model, &QAbstractItemModel::modelReset, this, changed);
    m_connections[1] = connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    m_connections[2] = connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    m_connections[3] = connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    m_connections[4] = connect(model, &QAbstractItemModel::rowsMoved, this, changed);
    m_connections[5] = connect(model, &QAbstractItemModel::dataChanged, this, changed);
  }
  rowsChanged();
}

void PageListView::rowsChanged() {
  m_measuredWidth = -1;
  updateGeometry();
  if (width() > 0) doItemsLayout();
}

int PageListView::heightForWidth(int width) const {
  if (width == m_measuredWidth) return m_measuredHeight;
  int height = 0;
  if (QAbstractItemModel* rows = model()) {
    // The view's own flow (QListView's static layout, no spacing): an item that would reach the
    // right edge starts a new line of items, as high as its highest.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(0, 0, width, 0);
    int across = 0, lineTop = 0, lineHeight = 0;
    for (int row = 0, count = rows->rowCount(rootIndex()); row < count; ++row) {
      if (isRowHidden(row)) continue;
      const QModelIndex index = rows->index(row, modelColumn(), rootIndex());
      const QSize hint = itemDelegateForIndex(index)->sizeHint(option, index);
      if (across + hint.width() >= width) {
        lineTop += lineHeight;
        lineHeight = across = 0;
      }
      across += hint.width();
      lineHeight = std::max(lineHeight, hint.height());
    }
    height = lineTop + lineHeight;
  }
  m_measuredWidth = width;
  m_measuredHeight = height;
  return height;
}

QSize PageListView::sizeHint() const {
  return {0, heightForWidth(width())};
}

QSize PageListView::minimumSizeHint() const {
  return {0, 0};
}

bool PageListView::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event) || event->type() == QEvent::FontChange)
    rowsChanged();
  return QListView::event(event);
}

void PageListView::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  // The items flow into the new width before the next paint.
  if (event->size().width() != event->oldSize().width()) doItemsLayout();
}

void PageListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QListView::currentChanged(current, previous);
  if (!current.isValid() || !hasFocus()) return;
  for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
    auto* page = qobject_cast<QScrollArea*>(above);
    if (!page || !page->widget() || !page->widget()->isAncestorOf(this)) continue;
    const QRect item = visualRect(current);
    const QPoint centre = viewport()->mapTo(page->widget(), item.center());
    page->ensureVisible(centre.x(), centre.y(), item.width() / 2 + 1, item.height() / 2 + 1);
    return;
  }
}
