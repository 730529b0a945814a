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
  connect(&queue, &QAbstractItemModel::modelReset, this, [this] { m_heights.clear(); });
}

void FiscalEntryTileDelegate::setWidth(int width) {
  if (width == m_width || width <= 0) return;
  m_width = width;
  m_heights.clear();
}

void FiscalEntryTileDelegate::refresh() {
  m_painter = FiscalEntryTilePainter(m_view);
  m_heights.clear();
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
    known = m_heights.insert(row, m_painter.height(m_queue.tile(row), m_width));
  return {m_width, *known};
}

void FiscalEntryTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  const QRectF rect = tileRect(option.rect);
  m_painter.paint(*painter, rect, m_queue.tile(index.row()), stateOf(index.row(), rect));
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
