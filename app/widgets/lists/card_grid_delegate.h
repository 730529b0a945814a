#pragma once

#include <QList>
#include <functional>
#include <utility>

#include "app/widgets/lists/list_delegate.h"

class PageList;

// A grid of cards on a page: `list` showing `rows`, named `name` for a screen reader, the page
// seen between the cards, nothing selected, with the layer's keys. Its delegate, a
// CardGridDelegate made for it, paints the cards.
void setUpCardGrid(PageList& list, QAbstractItemModel& rows, const QString& name);

// Cards in a grid of equal columns for a PageList that wraps, as ColumnsGrid lays card widgets
// out: the first threshold (least width, column count) the list's width reaches, from the widest
// down, gives the columns, one below them all; cards stand `gap` apart both ways and every row of
// the grid is as high as its highest card. Each item is its card and the gaps after it, so the
// view's flow puts every card where the grid would.
class CardGridDelegate : public ListDelegate {
  Q_OBJECT
 public:
  CardGridDelegate(QList<std::pair<int, int>> thresholds, int gap, QAbstractItemView* view);

  int columnsFor(int width) const;
  // The width of a card in a list `width` wide.
  int cardWidth(int width) const;
  // Where the card of `index` stands in the view's viewport, without its gaps.
  QRect cardRect(const QModelIndex& index) const;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  // The card of `index` as high as it is at `width`.
  virtual int cardHeight(const QModelIndex& index, int width) const = 0;
  // Paints the card of `index` filling `card`, on the viewport.
  virtual void paintCard(QPainter& painter, const QRect& card, const QModelIndex& index) const = 0;
  // The view's theme or font changed: what was read of them is to be read again.
  virtual void themeChanged() {}

  // `font` as a widget standing where the list stands takes it.
  QFont widgetFont(const QFont& font) const;
  // Paints the part of the card at `card` that stands at `part` (from the card's corner) as its
  // widget painted itself; `paint` gets the part's rectangle from its own corner.
  static void paintPart(QPainter& painter, const QRect& card, const QRect& part,
                        const std::function<void(const QRect& rect)>& paint);
  // The card of `index` ringed when the keys reached it.
  void paintFocus(QPainter& painter, const QRect& card, const QModelIndex& index) const;

  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const final;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The card's size in a list `width` wide: the column's width, its grid row's height.
  QSize cardSize(const QModelIndex& index, int width) const;

  QList<std::pair<int, int>> m_thresholds;
  int m_gap;
};
