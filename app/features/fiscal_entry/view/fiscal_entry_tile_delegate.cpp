/*
 * Sizes, paints and hit-tests the queue's tiles, keeping heights, laid-out tiles and finished
 * pictures in caches keyed by row. They are filled on demand by the const sizing and painting
 * calls, and forget empties all three when the model resets, the width changes or refresh makes a
 * new painter. A new width must come through setWidth, because sizeHint uses the stored one.
 * Presses, keyboard controls and target lookups all go through targets, so they agree on where a
 * button is.
 */
#include "app/features/fiscal_entry/view/fiscal_entry_tile_delegate.h"

#include <QAbstractItemView>
#include <QPainter>

#include "app/features/fiscal_entry/model/fiscal_entry_queue_rows.h"
#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_painters.h"
#include "app/widgets/lists/row_hover.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;

namespace {

// stateOf asks the queue about these actions only, so an action missing here would never be shown
// as running.
constexpr TileAction kActions[] = {TileAction::Retry,       TileAction::LinkCfop,
                                   TileAction::Release,     TileAction::ActivateProducts,
                                   TileAction::LinkProduct, TileAction::AdjustFraction,
                                   TileAction::Launch,      TileAction::Remove};

// The item's rect includes the gap below the tile. Painting and hit-testing both start from this
// rect, which keeps the gap free of paint and of presses.
QRectF tileRect(const QRect& itemRect) {
  return QRectF(itemRect).adjusted(0, 0, 0, -FiscalEntryTilePainter::kGap);
}

// The tiles paint their own boxes: no band under them.
RowLook noBand(const QModelIndex&, const RowState&, const QWidget*) {
  return {Qt::transparent, QColor(), Qt::BottomEdge, 1};
}

}  // namespace

FiscalEntryTileDelegate::FiscalEntryTileDelegate(const FiscalEntryQueueRows& queue,
                                                 QAbstractItemView* view)
    : ListDelegate(noBand, view), m_queue(queue), m_painter(view) {
  // After a reset a row number may stand for another document, so nothing stored under it can be
  // kept.
  connect(&queue, &QAbstractItemModel::modelReset, this, [this] { forget(); });
}

void FiscalEntryTileDelegate::forget() {
  m_heights.clear();
  m_prepared.clear();
  m_pictures.clear();
}

// Returns the stored picture if size, busy state and pixel ratio still match, else paints a new
// one. The reference points into the cache, so it must be used before another call inserts or
// clears.
const QPixmap& FiscalEntryTileDelegate::picture(int row, const QRectF& rect, bool busy,
                                                qreal dpr) const {
  auto known = m_pictures.find(row);
  if (known != m_pictures.end() && known->size == rect.size() && known->busy == busy &&
      known->pixmap.devicePixelRatio() == dpr)
    return known->pixmap;
  // A full cache is emptied whole rather than one entry at a time. Repainting a row already stored
  // replaces its entry, so it does not count as growth.
  if (known == m_pictures.end() && m_pictures.size() >= kPicturesKept) m_pictures.clear();
  // The pixmap is sized in device pixels and drawn in logical ones: a 400 by 100 tile at ratio 1.5
  // needs 600 by 150 pixels.
  QPixmap pixmap((rect.size() * dpr).toSize());
  pixmap.setDevicePixelRatio(dpr);
  // A new pixmap's contents are undefined, and the parts the tile leaves unpainted must let the
  // background through.
  pixmap.fill(Qt::transparent);
  {
    // The block ends the painter before the pixmap is moved into the cache; a pixmap must not be
    // handed on while it is being painted.
    QPainter onPicture(&pixmap);
    TileState state;
    // Only busy is set, as it is part of the match above. Hover and running actions are never
    // stored in a picture.
    state.busy = busy;
    m_painter.paint(onPicture, QRectF(QPointF(0, 0), rect.size()), m_queue.tile(row), state,
                    prepared(row, int(rect.width()), busy));
  }
  return m_pictures.insert(row, {rect.size(), busy, std::move(pixmap)})->pixmap;
}

// Lays a tile out once per row, width and busy state. Use the result right away: a later call for
// another row may clear the entry it belongs to.
const FiscalEntryTilePainter::Prepared& FiscalEntryTileDelegate::prepared(int row, int width,
                                                                          bool busy) const {
  auto known = m_prepared.find(row);
  if (known == m_prepared.end() || known->width != width || known->busy != busy) {
    // Only the tiles lately sized or painted are kept laid out.
    if (known == m_prepared.end() && m_prepared.size() >= kPreparedKept) m_prepared.clear();
    known =
        m_prepared.insert(row, {width, busy, m_painter.prepare(m_queue.tile(row), width, busy)});
  }
  return *known->tile;
}

void FiscalEntryTileDelegate::setWidth(int width) {
  // A width of zero or less, as from a view not yet laid out, leaves the last usable width and its
  // caches in place.
  if (width == m_width || width <= 0) return;
  m_width = width;
  forget();
}

void FiscalEntryTileDelegate::refresh() {
  // Layouts and pictures made by the old painter would not fit the new one, so they are dropped
  // with it.
  m_painter = FiscalEntryTilePainter(view());
  forget();
}

TileState FiscalEntryTileDelegate::stateOf(int row, const QRectF& rect) const {
  TileState state;
  state.busy = m_queue.busy(row);
  for (const TileAction action : kActions)
    if (m_queue.running(row, action)) state.running.append(action);
  const RowHover* hover = view() ? RowHover::of(*view()) : nullptr;
  // The pointer must be inside the tile itself: over the gap, the row may be hovered but the tile
  // is painted at rest.
  if (hover && hover->row() == row && hover->point() && rect.contains(*hover->point()))
    state.hover = QPointF(*hover->point());
  return state;
}

QList<TileTarget> FiscalEntryTileDelegate::targets(int row, const QRect& item) const {
  const QRectF rect = tileRect(item);
  return m_painter.targets(m_queue.tile(row), rect, stateOf(row, rect));
}

QRect FiscalEntryTileDelegate::targetRect(int row, const QRect& item, const TileHit& target) const {
  for (const TileTarget& shown : targets(row, item))
    if (shown.hit.kind == target.kind && shown.hit.action == target.action &&
        shown.hit.line == target.line)
      return shown.rect.toAlignedRect();
  // An empty rect means that the tile does not show this target now.
  return {};
}

QSize FiscalEntryTileDelegate::sizeHint(const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
  const int row = index.row();
  auto known = m_heights.constFind(row);
  // Measured with busy false whatever the row's state, so an item keeps its height when an action
  // starts or ends.
  if (known == m_heights.cend())
    known = m_heights.insert(row, FiscalEntryTilePainter::height(prepared(row, m_width, false)));
  return {m_width, *known};
}

void FiscalEntryTileDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
  const QRectF rect = tileRect(option.rect);
  const int row = index.row();
  const TileState state = stateOf(row, rect);
  // A tile at rest is painted once and then copied, so scrolling paints no text; one under the
  // pointer or with an action running is painted as it is now.
  if (state.hover || !state.running.isEmpty())
    m_painter.paint(painter, rect, m_queue.tile(row), state,
                    prepared(row, int(rect.width()), state.busy));
  else {
    const QPixmap& shown = picture(row, rect, state.busy, painter.device()->devicePixelRatioF());
    // In bands: a tile's rows blended at once are handed to the raster engine's threads, whose
    // waking costs more than the copy.
    paintInBands(painter, rect.toAlignedRect(), [&] { painter.drawPixmap(rect.topLeft(), shown); });
  }
  // The tile the keys reached, itself rather than one of its buttons.
  const QAbstractItemView* list = view();
  // Drawn last and straight onto the view, so it lies over the tile and never gets into the stored
  // picture.
  if (list && ListKeys::showsFocus(*list) && list->currentIndex() == index &&
      ListKeys::focusedControl(*list, index) < 0)
    delmora::paintFocusRing(painter, rect, 12, delmora::Theme::of(list).colors.primary);
}

void FiscalEntryTileDelegate::activateControl(QAbstractItemModel&,
                                              const QStyleOptionViewItem& option,
                                              const QModelIndex& index, QPoint point) {
  for (const TileTarget& shown : targets(index.row(), option.rect))
    if (shown.enabled && shown.rect.contains(point)) {
      // The first enabled target under the point wins, and one press emits one signal. A point on
      // a disabled button or on bare tile emits nothing.
      emit pressed(index.row(), shown.hit);
      return;
    }
}

QList<ListControl> FiscalEntryTileDelegate::controls(const QStyleOptionViewItem& option,
                                                     const QModelIndex& index) const {
  const int row = index.row();
  const FiscalEntryTile& tile = m_queue.tile(row);
  // The document number follows each action, as in ", nota 123", so equal buttons on different
  // tiles have different names.
  const QString number = u", nota "_s + m_queue.document(row).number;
  QList<ListControl> shown;
  for (const TileTarget& target : targets(row, option.rect)) {
    // The hit's line is used as an index for Copy targets only; the others are named by their
    // action and the row's busy state.
    const QString what = target.hit.kind == TileHit::Kind::Copy
                             ? u"Copiar "_s + tile.lines[target.hit.line].copyLabel
                             : tileActionLabel(target.hit.action, m_queue.busy(row));
    const QString name = what + number;
    // Disabled targets are listed too, marked as such, so the controls match targets in number and
    // order.
    shown.append({target.rect.toAlignedRect(), name, target.enabled});
  }
  return shown;
}
