#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <QPixmap>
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
  // The row's tile laid out at `width`, from the ones kept when it is there.
  const FiscalEntryTilePainter::Prepared& prepared(int row, int width, bool busy) const;
  // The row's tile at rest, painted at `rect`'s size, from the ones kept when it is there.
  const QPixmap& picture(int row, const QRectF& rect, bool busy, qreal dpr) const;
  void forget();

  struct TilePicture {
    QSizeF size;
    bool busy = false;
    QPixmap pixmap;
  };
  static constexpr int kPicturesKept = 16;

  struct PreparedTile {
    int width = 0;
    bool busy = false;
    std::shared_ptr<const FiscalEntryTilePainter::Prepared> tile;
  };
  static constexpr int kPreparedKept = 64;

  const FiscalEntryQueueModel& m_queue;
  QWidget* m_view;
  FiscalEntryTilePainter m_painter;
  int m_width = 600;
  mutable QHash<int, int> m_heights;  // per row, at m_width
  mutable QHash<int, PreparedTile> m_prepared;
  mutable QHash<int, TilePicture> m_pictures;
  QPersistentModelIndex m_hoverIndex;
  std::optional<QPointF> m_hover;
};
