#pragma once

#include <QAbstractItemView>
#include <QHash>
#include <QList>
#include <QPainter>
#include <memory>
#include <optional>

#include "app/features/events/view/event_row_painting.h"
#include "app/widgets/lists/list_delegate.h"
#include "app/widgets/lists/list_keys.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

// The room between two rows of the events screen's lists.
inline constexpr int kEventRowGap = 12;

// What an events list's card asks of its delegate, whatever rows it paints.
class EventRowsDelegate : public ListDelegate {
 public:
  using ListDelegate::ListDelegate;
  // The width rows are painted at (the list's viewport).
  virtual void setWidth(int width) = 0;
  // The theme changed: fonts, colours and heights are read again.
  virtual void refresh() = 0;
  // The text of `row` that can be selected, where it stands in the row's rectangle; none when
  // the row has none.
  virtual std::optional<SelectableRowText> selectableText(int row) const = 0;
  // The row whose selectable text a label stands over, painted without it; -1 for none.
  void setCovered(int row) { m_covered = row; }

 protected:
  int m_covered = -1;
};

// Paints the rows of one of the events screen's lists with a `Painter` (one of the row painters:
// made from the list for its theme, laying a row of `Rows` out at a width, painting what it laid)
// and sizes them by their content at the list's width. No widget is built per row, and a row has
// no control of its own; its selectable text is left out while a label stands over it.
template <class Painter, class Rows>
class EventRowDelegate final : public EventRowsDelegate {
 public:
  using Laid = typename Painter::Laid;

  EventRowDelegate(const Rows& rows, QAbstractItemView* view)
      : EventRowsDelegate(noBand, view), m_rows(rows), m_painter(view) {
    connect(&rows, &QAbstractItemModel::modelReset, this, [this] { forget(); });
  }

  void setWidth(int width) override {
    if (width <= 0 || width == m_width) return;
    m_width = width;
    m_laid.clear();
  }
  void refresh() override {
    m_painter = Painter(view());
    forget();
  }
  const Painter& painter() const { return m_painter; }

  // The row laid out at the list's width, from the ones kept when it is there.
  const Laid& laid(int row) const {
    auto known = m_laid.constFind(row);
    if (known == m_laid.cend()) {
      // Only the rows lately painted are kept laid out.
      if (m_laid.size() >= kLaidKept) m_laid.clear();
      known = m_laid.insert(row, m_painter.lay(m_rows, row, m_width));
    }
    return **known;
  }

  // The rows' heights at `width`, the gap under each but the last included, worked out once for
  // the few widths a layout asks.
  const QList<int>& heightsAt(int width) const {
    auto known = m_heights.constFind(width);
    if (known != m_heights.cend()) return *known;
    if (m_heights.size() >= kWidthsKept) m_heights.clear();
    QList<int> heights(m_rows.rowCount());
    for (int row = 0; row < heights.size(); ++row) {
      const auto known = width == m_width ? m_laid.constFind(row) : m_laid.cend();
      const int box =
          known != m_laid.cend() ? Painter::height(**known) : m_painter.height(m_rows, row, width);
      heights[row] = box + (row + 1 < heights.size() ? kEventRowGap : 0);
    }
    return *m_heights.insert(width, std::move(heights));
  }

  std::optional<SelectableRowText> selectableText(int row) const override {
    if (row < 0 || row >= m_rows.rowCount()) return std::nullopt;
    return m_painter.selectableText(laid(row));
  }

  // At the width the view gives in the option as it lays the rows out (and as it measures its
  // height at a width), the painted one otherwise.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int width = option.rect.width() > 0 ? option.rect.width() : m_width;
    return {width, heightsAt(width).value(index.row())};
  }

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override {
    const Laid& row = laid(index.row());
    m_painter.paint(painter, option.rect.topLeft(), row, index.row() != m_covered);
    // The row the keys reached.
    const QAbstractItemView* list = view();
    if (list && ListKeys::showsFocus(*list) && list->currentIndex() == index)
      delmora::paintFocusRing(
          painter,
          QRectF(QRect(option.rect.topLeft(), QSize(option.rect.width(), Painter::height(row)))),
          12, delmora::Theme::of(list).colors.primary);
  }

 private:
  static RowLook noBand(const QModelIndex&, const RowState&, const QWidget*) {
    return {Qt::transparent, QColor(), Qt::BottomEdge, 1};
  }
  void forget() {
    m_laid.clear();
    m_heights.clear();
    m_covered = -1;
  }

  static constexpr int kLaidKept = 64;
  static constexpr int kWidthsKept = 4;

  const Rows& m_rows;
  Painter m_painter;
  int m_width = 600;
  mutable QHash<int, std::shared_ptr<const Laid>> m_laid;  // per row, at m_width
  mutable QHash<int, QList<int>> m_heights;                // per width
};
