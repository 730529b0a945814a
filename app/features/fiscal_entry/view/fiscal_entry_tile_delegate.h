#pragma once

#include <QHash>
#include <QPixmap>
#include <memory>

#include "app/features/fiscal_entry/view/fiscal_entry_tile_painter.h"
#include "app/widgets/lists/list_delegate.h"

class FiscalEntryQueueRows;

// Paints the queue's tiles and sizes them by their content at the list's width; its controls are
// each tile's copy buttons and buttons, and a press on one comes out as `pressed`. No widget is
// built per tile.
class FiscalEntryTileDelegate final : public ListDelegate {
  Q_OBJECT
 public:
  FiscalEntryTileDelegate(const FiscalEntryQueueRows& queue, QAbstractItemView* view);

  // The width tiles are laid out at (the list's viewport); a new one drops the known heights.
  void setWidth(int width);
  // The theme or the tiles changed: fonts, colours and heights are read again.
  void refresh();
  // Where the row's button or copy button stands in the viewport, for its tile at `item`.
  QRect targetRect(int row, const QRect& item, const TileHit& target) const;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 signals:
  void pressed(int row, TileHit hit);

 protected:
  void paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const override;
  void activateControl(QAbstractItemModel& model, const QStyleOptionViewItem& option,
                       const QModelIndex& index, QPoint point) override;
  QList<ListControl> controls(const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

 private:
  TileState stateOf(int row, const QRectF& rect) const;
  QList<TileTarget> targets(int row, const QRect& item) const;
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

  const FiscalEntryQueueRows& m_queue;
  FiscalEntryTilePainter m_painter;
  int m_width = 600;
  mutable QHash<int, int> m_heights;  // per row, at m_width
  mutable QHash<int, PreparedTile> m_prepared;
  mutable QHash<int, TilePicture> m_pictures;
};
