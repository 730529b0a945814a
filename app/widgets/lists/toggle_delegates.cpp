/*
 * Gives a cell one on-off control whose state lives in the model, read afresh for painting, for
 * describing the control and for toggling. The shared base handles activation and the control's
 * description, while the subclasses supply its rectangle and its drawing. Activation writes the
 * opposite state to the model and keeps no copy, so what is drawn next depends on what the model
 * then reports.
 */
#include "app/widgets/lists/toggle_delegates.h"

#include <QAbstractItemView>
#include <QPainter>

#include "app/widgets/lists/list_painters.h"
#include "gallery/src/theme/theme.h"

namespace {

bool usable(const QModelIndex& index) {
  return index.flags() & Qt::ItemIsUserCheckable;
}

bool isOn(const QModelIndex& index) {
  // Partly checked counts as off, so toggling such a cell sets it to Checked.
  return index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

}  // namespace

ToggleDelegate::ToggleDelegate(RowLookOf rowLook, QAbstractItemView* view, Placement placement)
    : ListDelegate(std::move(rowLook), view), m_placement(placement) {}

void ToggleDelegate::toggle(QAbstractItemModel& model, const QModelIndex& index) {
  // The flag is tested here as well, so a caller need not check it before asking for a toggle.
  if (!usable(index)) return;
  model.setData(index, isOn(index) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

QRect ToggleDelegate::controlIn(const QRect& cell) const {
  QStyleOptionViewItem option;
  // Only the cell's rectangle is filled in, which is all the controlRect overrides here read from
  // the option.
  option.rect = cell;
  return controlRect(option);
}

void ToggleDelegate::activateControl(QAbstractItemModel& model, const QStyleOptionViewItem&,
                                     const QModelIndex& index, QPoint) {
  toggle(model, index);
}

QList<ListControl> ToggleDelegate::controls(const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
  QString name = index.data(Qt::AccessibleTextRole).toString();
  // The tooltip stands in only when the accessible text is missing or empty.
  if (name.isEmpty()) name = index.data(Qt::ToolTipRole).toString();
  return {{controlRect(option), name, usable(index), true, isOn(index), 3}};
}

void CheckDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  paintTickBox(painter, controlRect(option), isOn(index) ? Qt::Checked : Qt::Unchecked,
               usable(index), view());
}

QRect CheckDelegate::controlRect(const QStyleOptionViewItem& option) const {
  return tickBoxRect(option.rect, view(), placement().centred, placement().inset);
}

void SwitchDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  paintSwitchTrack(painter, controlRect(option), isOn(index), usable(index),
                   delmora::Theme::of(view()));
}

QRect SwitchDelegate::controlRect(const QStyleOptionViewItem& option) const {
  if (!placement().centred) return switchTrackRect(option.rect, placement().inset);
  // Centring is turned into a left inset: a track 40 wide in a cell of 100 would start 30 from the
  // cell's left.
  const int inset = (option.rect.width() - kSwitchTrackSize.width()) / 2;
  return switchTrackRect(option.rect, inset);
}
