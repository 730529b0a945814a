/*
 * Lays a list's items out as a grid of equally wide cards. The width decides the columns, the
 * tallest card of a line decides that line's height, and the gaps are part of the items' size
 * hints. `cardRect` and `paintContent` leave the gaps out again by asking `cardSize`, so layout
 * and painting have to work from the same width.
 */
#include "app/widgets/lists/card_grid_delegate.h"

#include <QAbstractItemView>
#include <algorithm>

#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_painters.h"
#include "app/widgets/lists/list_view_setup.h"
#include "app/widgets/lists/page_list.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

namespace {

// The cards paint their own boxes: no band under them.
RowLook noBand(const QModelIndex&, const RowState&, const QWidget*) {
  return {Qt::transparent, QColor(), Qt::BottomEdge, 1};
}

}  // namespace

void setUpCardGrid(PageList& list, QAbstractItemModel& rows, const QString& name) {
  list.setAccessibleName(name);
  list.setModel(&rows);
  setUpList(list, {.horizontalBar = Qt::ScrollBarAlwaysOff,
                   .verticalBar = Qt::ScrollBarAlwaysOff,
                   .selectionMode = QAbstractItemView::NoSelection,
                   .seeThrough = true});
  new ListKeys(list, -1, {});
}

CardGridDelegate::CardGridDelegate(QList<std::pair<int, int>> thresholds, int gap,
                                   QAbstractItemView* view)
    : ListDelegate(noBand, view), m_thresholds(std::move(thresholds)), m_gap(gap) {
  // Widest first, because `columnsFor` takes the first threshold the width reaches.
  std::sort(m_thresholds.begin(), m_thresholds.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  view->installEventFilter(this);
}

bool CardGridDelegate::eventFilter(QObject*, QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event) || event->type() == QEvent::FontChange)
    themeChanged();
  // The event is only observed, so the view still handles it.
  return false;
}

QFont CardGridDelegate::widgetFont(const QFont& font) const {
  // `resolve` keeps what `font` sets itself and takes the rest from the list.
  const QAbstractItemView* list = view();
  return list ? font.resolve(list->font()) : font;
}

// `part` is relative to the card. With a card at (100, 50) and a part at (10, 8), the area is at
// (110, 58), while `paint` gets a rectangle starting at (0, 0).
void CardGridDelegate::paintPart(QPainter& painter, const QRect& card, const QRect& part,
                                 const std::function<void(const QRect&)>& paint) {
  paintAsWidget(painter, part.translated(card.topLeft()),
                [&] { paint(QRect(QPoint(), part.size())); });
}

void CardGridDelegate::paintFocus(QPainter& painter, const QRect& card,
                                  const QModelIndex& index) const {
  const QAbstractItemView* list = view();
  if (list && ListKeys::showsFocus(*list) && list->currentIndex() == index)
    delmora::paintFocusRing(painter, card, 10, delmora::Theme::of(list).colors.primary);
}

// With thresholds of 900 for 3 columns and 600 for 2, a width of 700 gives 2 and 500 gives 1. The
// result is at least 1, since callers divide by it.
int CardGridDelegate::columnsFor(int width) const {
  for (const auto& [least, columns] : m_thresholds)
    if (width >= least) return std::max(columns, 1);
  return 1;
}

int CardGridDelegate::cardWidth(int width) const {
  const int columns = columnsFor(width);
  // At 620 px with 3 columns and a gap of 10, a card is (620 - 20) / 3 = 200 px wide. A width too
  // small for the gaps gives 0 rather than a negative size.
  return std::max((width - (columns - 1) * m_gap) / columns, 0);
}

QSize CardGridDelegate::cardSize(const QModelIndex& index, int width) const {
  const int columns = columnsFor(width), card = cardWidth(width);
  // Row 7 of 8 in 3 columns starts its line at 6, and the line ends at 7, the last row there is.
  // Each card of the line is measured, so they all get the same height.
  const int first = index.row() - index.row() % columns;
  const int last = std::min(first + columns, index.model()->rowCount(index.parent())) - 1;
  int height = 0;
  for (int row = first; row <= last; ++row)
    height = std::max(height, cardHeight(index.siblingAtRow(row), card));
  return {card, height};
}

QSize CardGridDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  // The width the items flow in: the view gives it in the option as it lays them out (and a
  // PageList as it measures its height at a width); the viewport's otherwise.
  const QAbstractItemView* list = view();
  const int width =
      option.rect.width() > 0 || !list ? option.rect.width() : list->viewport()->width();
  const int columns = columnsFor(width);
  const QSize card = cardSize(index, width);
  const int column = index.row() % columns;
  // The last line has no gap under it: for row 7 of 8 in 3 columns, 6 + 3 reaches the row count.
  const bool lastLine = index.row() - column + columns >= index.model()->rowCount(index.parent());
  // The view starts a new line at an item that would reach its right edge: the last column's
  // item stops a pixel short of it.
  const int across = column < columns - 1
                         ? card.width() + m_gap
                         : std::min(card.width(), width - 1 - column * (card.width() + m_gap));
  return {across, card.height() + (lastLine ? 0 : m_gap)};
}

QRect CardGridDelegate::cardRect(const QModelIndex& index) const {
  const QAbstractItemView* list = view();
  if (!list || !index.isValid()) return {};
  // The item's rectangle includes the gaps, so only its corner is used.
  return {list->visualRect(index).topLeft(), cardSize(index, list->viewport()->width())};
}

void CardGridDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  const QAbstractItemView* list = view();
  if (!list) return;
  // Here the option's rectangle is the single item's, not the width the items flow in, so the
  // columns are worked out from the viewport.
  paintCard(painter, QRect(option.rect.topLeft(), cardSize(index, list->viewport()->width())),
            index);
}
