#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <optional>

#include "app/features/fiscal_entry/view/fiscal_entry_tile_painter.h"

class FiscalEntryQueueModel;

// Paints the queue's tiles and sizes them by their content at the list's width; presses on a
// tile's buttons come out as `pressed`. No widget is built per tile.
class FiscalEntryTileDelegate final : public QStyledItemDelegate {
  Q_OBJECT
 public:
  FiscalEntryTileDelegate(const FiscalEntryQueueModel& queue, QWidget* view);

  // The width tiles are laid out at (the list's viewport); a new one drops the known heights.
  void setWidth(int width);
  // The theme or the tiles changed: fonts, colours and heights are read again.
  void refresh();

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  // The pointer moved over the list (none: it left); the tile under it repaints its hover.
  void hoverAt(const QModelIndex& index, std::optional<QPointF> position);

 signals:
  void pressed(int row, TileHit hit);
  void hoverChanged(int row);

 private:
  TileState stateOf(int row, const QRectF& rect) const;

  const FiscalEntryQueueModel& m_queue;
  QWidget* m_view;
  FiscalEntryTilePainter m_painter;
  int m_width = 600;
  mutable QHash<int, int> m_heights;  // per row, at m_width
  QPersistentModelIndex m_hoverIndex;
  std::optional<QPointF> m_hover;
};
