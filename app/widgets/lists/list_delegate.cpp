/*
 * Paints the cells of item views and turns mouse and screen reader presses into actions on them.
 * Painting lays the row's band first, then the subclass's content, then a focus ring. Mouse
 * presses, the ring and screen reader calls take their rectangles from the virtual controls(), so
 * what it returns must match what the subclass draws. A click spans two events: the press stores
 * the cell in m_pressed and the release compares against it before activating a control or opening
 * the row.
 */
#include "app/widgets/lists/list_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/widgets/lists/list_keys.h"
#include "app/widgets/lists/list_painters.h"
#include "app/widgets/lists/row_hover.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

ListDelegate::ListDelegate(RowLookOf rowLook, QAbstractItemView* view)
    : QStyledItemDelegate(view), m_rowLook(std::move(rowLook)), m_view(view) {}

RowState ListDelegate::rowState(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  RowState state;
  // Looked up on first use and kept in a QPointer, so while it is null each call tries again and
  // the row counts as not hovered.
  if (!m_hover && m_view) m_hover = RowHover::of(*m_view);
  state.hovered = m_hover && m_hover->row() == index.row();
  state.selected = option.state & QStyle::State_Selected;
  state.current = m_view && m_view->currentIndex().row() == index.row();
  return state;
}

void ListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const RowLook look = m_rowLook(index, rowState(option, index), m_view);
  painter->save();
  painter->fillRect(option.rect, look.fill);
  // An invalid colour means no line. The line lies inside the row: for a top of 40 and a height of
  // 30, bottom() is 69, the row's last pixel.
  if (look.line.isValid()) {
    const QRect& r = option.rect;
    painter->fillRect(look.lineEdge == Qt::TopEdge ? QRect(r.left(), r.top(), r.width(), 1)
                                                   : QRect(r.left(), r.bottom(), r.width(), 1),
                      look.line);
  }
  // Set after the band is filled, so only the content fades; restore() then brings full opacity
  // back for the focus ring.
  painter->setOpacity(look.contentOpacity);
  paintContent(*painter, option, index);
  painter->restore();
  // The control the keys reached, ringed just outside its edge.
  const int focused =
      m_view && ListKeys::showsFocus(*m_view) ? ListKeys::focusedControl(*m_view, index) : -1;
  if (focused < 0) return;
  // The focused number is checked against the current controls, since a cell may now have fewer
  // than when the keys reached it.
  if (const QList<ListControl> shown = controls(option, index); focused < shown.size())
    delmora::paintFocusRing(*painter, QRectF(shown[focused].rect).adjusted(-3, -3, 3, 3), 9,
                            delmora::Theme::of(m_view).colors.primary);
}

QRect ListDelegate::controlAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                              QPoint point) const {
  // Where reaches overlap, the first control in the list wins. The rectangle returned includes the
  // margin, so callers can test the point against it again: a 16 by 16 box at (10, 10) with margin
  // 4 gives 24 by 24 at (6, 6).
  for (const ListControl& control : controls(option, index)) {
    const int margin = control.pressMargin;
    const QRect reach = control.rect.adjusted(-margin, -margin, margin, margin);
    if (reach.contains(point)) return reach;
  }
  return {};
}

// Mouse releases come here for disabled controls too, because controlAt doesn't look at `enabled`;
// pressControl filters them out beforehand.
void ListDelegate::activateControl(QAbstractItemModel&, const QStyleOptionViewItem&,
                                   const QModelIndex&, QPoint) {}

QList<ListControl> ListDelegate::controls(const QStyleOptionViewItem&, const QModelIndex&) const {
  return {};
}

namespace {

// Builds an option outside a paint or mouse event, with viewport coordinates like those the view
// passes. Row states such as State_Selected are not filled in.
QStyleOptionViewItem cellOption(const QAbstractItemView& view, const QModelIndex& index) {
  QStyleOptionViewItem option;
  option.initFrom(view.viewport());
  option.widget = &view;
  option.rect = view.visualRect(index);
  return option;
}

}  // namespace

QList<ListControl> ListDelegate::controlsOf(const QModelIndex& index) const {
  if (!m_view || !index.isValid()) return {};
  return controls(cellOption(*m_view, index), index);
}

bool ListDelegate::pressControl(const QModelIndex& index, int which) {
  if (!m_view || !index.isValid() || !m_view->model()) return false;
  const QStyleOptionViewItem option = cellOption(*m_view, index);
  const QList<ListControl> shown = controls(option, index);
  // The number may come from an older list, so it is checked against controls asked for just now.
  if (which < 0 || which >= shown.size() || !shown[which].enabled) return false;
  // The centre stands in for the mouse position, so an override finds the control by point either
  // way.
  activateControl(*m_view->model(), option, index, shown[which].rect.center());
  return true;
}

QString ListDelegate::description(const QModelIndex& index) const {
  return modelDescription(index);
}

QString ListDelegate::modelDescription(const QModelIndex& index) {
  const QString own = index.data(Qt::AccessibleDescriptionRole).toString();
  return own.isEmpty() ? index.data(Qt::ToolTipRole).toString() : own;
}

bool ListDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease &&
      event->type() != QEvent::MouseButtonDblClick)
    return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  const QPoint point = mouse->position().toPoint();
  const QRect control = controlAt(option, index, point);
  if (event->type() == QEvent::MouseButtonPress) {
    // A persistent index follows its cell if rows move before the release, and turns invalid if
    // the row is removed, so the release then matches nothing.
    m_pressed = index;
    // A press on a control leaves the selection as it is; elsewhere the view selects the row.
    return control.contains(point);
  }
  // The first release cleared m_pressed and this event doesn't set it, so the release ending a
  // double click neither opens the row nor activates a control again.
  if (event->type() == QEvent::MouseButtonDblClick) return control.contains(point);
  const bool same = m_pressed == index;
  // Cleared before the callbacks below run, as they may change the model.
  m_pressed = QPersistentModelIndex();
  if (!same || !option.rect.contains(point)) return false;
  if (control.contains(point)) {
    activateControl(*model, option, index, point);
    return true;
  }
  if (opened) opened(index);
  return false;
}

QString ListDelegate::toolTipAt(const QStyleOptionViewItem&, const QModelIndex& index,
                                QPoint) const {
  return index.data(Qt::ToolTipRole).toString();
}

bool ListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                             const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip)
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  const QString text = toolTipAt(option, index, event->pos());
  if (text.isEmpty()) {
    // Takes down a tooltip still showing from another cell or part.
    QToolTip::hideText();
    return true;
  }
  // Outside text shows as typed, never as markup.
  QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(text), view->viewport(),
                     option.rect);
  return true;
}

TextDelegate::TextDelegate(RowLookOf rowLook, CellTextLookOf look, QAbstractItemView* view,
                           QMargins padding)
    : ListDelegate(std::move(rowLook), view), m_look(std::move(look)), m_padding(padding) {}

// Shared by painting and the tooltip, so both judge by the same width whether the text is cut.
QRect TextDelegate::textRect(const QStyleOptionViewItem& option) const {
  return option.rect.marginsRemoved(m_padding);
}

void TextDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const TextLook look = m_look(index, view());
  painter.setFont(look.font);
  painter.setPen(look.color);
  const QVariant alignment = index.data(Qt::TextAlignmentRole);
  texts().drawElided(
      painter, textRect(option), index.data().toString(),
      alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignLeft | Qt::AlignVCenter);
}

QString TextDelegate::toolTipAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                                QPoint point) const {
  const QString own = ListDelegate::toolTipAt(option, index, point);
  if (!own.isEmpty()) return own;
  const QString text = index.data().toString();
  return texts().isElided(m_look(index, view()).font, text, textRect(option).width()) ? text
                                                                                      : QString();
}
