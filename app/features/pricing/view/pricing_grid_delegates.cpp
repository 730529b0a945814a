/*
 * Chooses the fills, fonts and colours of the grid's rows and cells, and paints by hand the status
 * dot and the approve button. Both delegates hand pricingRowLook to their base, so they share one
 * source for the row's look. What to draw is read from the model's roles at each call, and the
 * button's painting and its press area use the same rectangle, so the two agree.
 */
#include "app/features/pricing/view/pricing_grid_delegates.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QRadialGradient>

#include "app/features/pricing/view/pricing_status_color.h"
#include "app/widgets/lists/list_painters.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"

using delmora::Theme;
using delmora::withOpacity;

namespace {

constexpr int kCellPadding = 6;

bool emphasised(PricingColumn column) {
  return column == PricingColumn::Product || column == PricingColumn::Released ||
         column == PricingColumn::Delta;
}

}  // namespace

RowLook pricingRowLook(const QModelIndex& index, const RowState& state, const QWidget* w) {
  const AppDelmoraColors p = paletteAt(w);
  RowLook look;
  // Odd rows are shaded over whatever the grid stands on; even rows leave it.
  look.fill = index.row() % 2 ? withOpacity(p.inputFill, 0.45) : QColor(Qt::transparent);
  // Each later match replaces the fill before it, so selected wins over hovered and hovered over
  // the odd shading. Hover is stronger on odd rows, 0.55 against 0.3, so the two kinds of row
  // still differ under the pointer.
  if (state.hovered) look.fill = withOpacity(p.border, index.row() % 2 ? 0.55 : 0.3);
  if (state.selected) look.fill = withOpacity(p.brand, 0.12);
  look.line = p.border;
  look.lineEdge = Qt::TopEdge;
  return look;
}

TextLook pricingCellLook(const QModelIndex& index, const QWidget* w) {
  const Theme& theme = Theme::of(w);
  const AppDelmoraColors p = paletteAt(w);
  // The cast needs the enum's values to follow the model's column numbers.
  const auto column = PricingColumn(index.column());
  // Comes before the emphasised test, which also matches this column and would give it the plain
  // text colour.
  if (column == PricingColumn::Delta) {
    const int sign = index.data(PricingGridModel::DeltaSignRole).toInt();
    // Up is a warning to the shop, down a gain to its customers.
    return {theme.text.bodySmall.font(900), sign == 0  ? p.textMuted
                                            : sign > 0 ? p.warning
                                                       : p.success};
  }
  if (emphasised(column)) return {theme.text.bodySmall.font(900), p.textPrimary};
  return {theme.text.bodySmall.font(700), p.textSecondary};
}

PricingStatusDelegate::PricingStatusDelegate(QAbstractItemView* view)
    : ListDelegate(pricingRowLook, view) {}

void PricingStatusDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  const QColor color =
      pricingStatusIndicatorColor(index.data(PricingGridModel::StatusRole).toString(), view());
  painter.setRenderHint(QPainter::Antialiasing);
  // Converted to QRectF first because QRect::center() works in whole pixels: for a cell starting
  // at 0 and 42 high it gives 20, not the true 21.
  const QPointF centre = QRectF(option.rect).center();
  // The radius 11 here, the 22 by 22 painted area and the outer ellipse must change together. The
  // glow fades to nothing at that radius, so it ends without a visible edge.
  QRadialGradient glow(centre, 11);
  glow.setColorAt(0, withOpacity(color, 0.45));
  glow.setColorAt(1, withOpacity(color, 0));
  painter.setPen(Qt::NoPen);
  // In bands: the glow is more spans than the raster engine blends without waking its threads.
  paintInBands(painter, QRectF(centre - QPointF(11, 11), QSizeF(22, 22)).toAlignedRect(), [&] {
    painter.setBrush(glow);
    painter.drawEllipse(centre, 11, 11);
    painter.setBrush(color);
    painter.drawEllipse(centre, 5, 5);
  });
}

PricingActionDelegate::PricingActionDelegate(QAbstractItemView* view,
                                             std::function<void(const QModelIndex&)> approve,
                                             std::function<qreal()> spinPhase)
    : ListDelegate(pricingRowLook, view),
      m_approve(std::move(approve)),
      m_spinPhase(std::move(spinPhase)) {}

// Centres the button in the cell's height: in a row 42 high it starts (42 - 28) / 2 = 7 below the
// top.
QRect PricingActionDelegate::buttonRect(const QRect& cell) {
  return {QPoint(cell.left() + kCellPadding, cell.top() + (cell.height() - 28) / 2),
          QSize(108, 28)};
}

void PricingActionDelegate::paintContent(QPainter& painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  if (!index.data(PricingGridModel::ApprovableRole).toBool()) return;
  constexpr qreal kRadius = 6, kIcon = 16, kGap = 6;
  const Theme& theme = Theme::of(view());
  const bool approving = index.data(PricingGridModel::ApprovingRole).toBool();
  const QRectF box(buttonRect(option.rect));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(theme.colors.primary);
  painter.drawRoundedRect(box, kRadius, kRadius);
  const QColor ink = theme.colors.onPrimary;
  const QFont font = theme.text.labelMedium.font(700);
  const QString text = index.data().toString();
  // Icon, gap and text are centred as one block: a text 60 wide makes 16 + 6 + 60 = 82, so the
  // block starts (108 - 82) / 2 = 13 in from the button's left.
  const qreal content = kIcon + kGap + QFontMetricsF(font).horizontalAdvance(text);
  const qreal x = box.left() + (box.width() - content) / 2;
  const QRectF mark(x, box.center().y() - kIcon / 2, kIcon, kIcon);
  // The phase is asked for only while approving, and m_spinPhase must hold a function by then,
  // since an empty std::function throws when called.
  if (approving)
    delmora::paintSpinner(painter, mark.adjusted(1, 1, -1, -1), ink, 2, m_spinPhase());
  else
    delmora::Icons::paint(painter, delmora::icon::checkCircle, mark, kIcon, ink);
  painter.setFont(font);
  painter.setPen(ink);
  painter.drawText(QRectF(x + kIcon + kGap, box.top(), content, box.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
}

QList<ListControl> PricingActionDelegate::controls(const QStyleOptionViewItem& option,
                                                   const QModelIndex& index) const {
  // Follows the same role as the painting, so a cell without a button offers none to press.
  if (!index.data(PricingGridModel::ApprovableRole).toBool()) return {};
  return {{buttonRect(option.rect), index.data(Qt::ToolTipRole).toString(),
           !index.data(PricingGridModel::ApprovingRole).toBool()}};
}

void PricingActionDelegate::activateControl(QAbstractItemModel&, const QStyleOptionViewItem&,
                                            const QModelIndex& index, QPoint) {
  // Asks the role again, so a press during a running approval does not start a second one; with an
  // empty m_approve the press does nothing.
  if (index.data(PricingGridModel::ApprovingRole).toBool() || !m_approve) return;
  m_approve(index);
}
