#include "app/features/fiscal_entry/view/fiscal_entry_tile_delegate.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/features/fiscal_entry/model/fiscal_entry_queue_model.h"

namespace {

constexpr TileAction kActions[] = {TileAction::Retry,       TileAction::LinkCfop,
                                   TileAction::Release,     TileAction::ActivateProducts,
                                   TileAction::LinkProduct, TileAction::AdjustFraction,
                                   TileAction::Launch,      TileAction::Remove};

QRectF tileRect(const QRect& itemRect) {
  return QRectF(itemRect).adjusted(0, 0, 0, -FiscalEntryTilePainter::kGap);
}

}  // namespace

FiscalEntryTileDelegate::FiscalEntryTileDelegate(const FiscalEntryQueueModel& queue, QWidget* view)
    : QStyledItemDelegate(view), m_queue(queue), m_view(view), m_painter(view) {
  connect(&queue, &QAbstractItemModel::modelReset, this, [this] { forget(); });
}

void FiscalEntryTileDelegate::forget() {
  m_heights.clear();
  m_prepared.clear();
  m_pictures.clear();
}

const QPixmap& FiscalEntryTileDelegate::picture(int row, const QRectF& rect, bool busy,
                                                qreal dpr) const {
  auto known = m_pictures.find(row);
  if (known != m_pictures.end() && known->size == rect.size() && known->busy == busy &&
      known->pixmap.devicePixelRatio() == dpr)
    return known->pixmap;
  if (known == m_pictures.end() && m_pictures.size() >= kPicturesKept) m_pictures.clear();
  QPixmap pixmap((rect.size() * dpr).toSize());
  pixmap.setDevicePixelRatio(dpr);
  pixmap.fill(Qt::transparent);
  {
    QPainter onPicture(&pixmap);
    TileState state;
    state.busy = busy;
    m_painter.paint(onPicture, QRectF(QPointF(0, 0), rect.size()), m_queue.tile(row), state,
                    prepared(row, int(rect.width()), busy));
  }
  return m_pictures.insert(row, {rect.size(), busy, std::move(pixmap)})->pixmap;
}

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
  if (width == m_width || width <= 0) return;
  m_width = width;
  forget();
}

void FiscalEntryTileDelegate::refresh() {
  m_painter = FiscalEntryTilePainter(m_view);
  forget();
}

TileState FiscalEntryTileDelegate::stateOf(int row, const QRectF& rect) const {
  TileState state;
  state.busy = m_queue.busy(row);
  for (const TileAction action : kActions)
    if (m_queue.running(row, action)) state.running.append(action);
  if (m_hover && m_hoverIndex.isValid() && m_hoverIndex.row() == row && rect.contains(*m_hover))
    state.hover = m_hover;
  return state;
}

QSize FiscalEntryTileDelegate::sizeHint(const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
  const int row = index.row();
  auto known = m_heights.constFind(row);
  if (known == m_heights.cend())
    known = m_heights.insert(row, FiscalEntryTilePainter::height(prepared(row, m_width, false)));
  return {m_width, *known};
}

void FiscalEntryTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  const QRectF rect = tileRect(option.rect);
  const int row = index.row();
  const TileState state = stateOf(row, rect);
  // A tile at rest is painted once and then copied, so scrolling paints no text; one under the
  // pointer or with an action running is painted as it is now.
  if (state.hover || !state.running.isEmpty()) {
    m_painter.paint(*painter, rect, m_queue.tile(row), state,
                    prepared(row, int(rect.width()), state.busy));
    return;
  }
  painter->drawPixmap(rect.topLeft(),
                      picture(row, rect, state.busy, painter->device()->devicePixelRatioF()));
}

bool FiscalEntryTileDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                          const QStyleOptionViewItem& option,
                                          const QModelIndex& index) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  const QRectF rect = tileRect(option.rect);
  const int row = index.row();
  const TileHit hit = m_painter.hit(m_queue.tile(row), rect, mouse->position(), stateOf(row, rect));
  if (hit.kind == TileHit::Kind::None) return false;
  emit pressed(row, hit);
  return true;
}

void FiscalEntryTileDelegate::hoverAt(const QModelIndex& index, std::optional<QPointF> position) {
  const int before = m_hoverIndex.isValid() ? m_hoverIndex.row() : -1;
  m_hoverIndex = position ? QPersistentModelIndex(index) : QPersistentModelIndex();
  m_hover = position;
  if (before >= 0 && before != index.row()) emit hoverChanged(before);
  if (index.isValid()) emit hoverChanged(index.row());
}
