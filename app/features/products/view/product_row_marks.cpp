/*
 * Draws the two marks of a product row, the LC 224 dot and the condition icon, and wraps each in a
 * small fixed-size widget. The drawing and naming functions stand apart from the widgets so that
 * the table's delegates paint the same marks without creating a widget per row. Each setter stores
 * the state, renews the tooltip and asks for a repaint; colours are looked up from the theme when
 * painting, so none is stored.
 */
#include "app/features/products/view/product_row_marks.h"

#include <QPainter>

#include "app/features/products/model/product_cell_texts.h"
#include "app/theme/tone_colors.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;

namespace icon = delmora::icon;

QString conditionIconName(ProductCondition condition) {
  switch (condition) {
    case ProductCondition::LoadedFromTrelmo:
      return icon::inventory2Outlined.toString();
    case ProductCondition::Correct:
      return icon::checkCircle.toString();
    case ProductCondition::ReturnReceived:
      return icon::factCheckOutlined.toString();
    case ProductCondition::NeedsUser:
      return icon::editNote.toString();
    case ProductCondition::WaitingBriv:
      return icon::hourglassTop.toString();
    case ProductCondition::Failed:
      return icon::error.toString();
  }
  // Reached by a value that matches no case above; it falls back to the icon of a loaded product.
  return icon::inventory2Outlined.toString();
}

Lc224StatusDot::Lc224StatusDot(QWidget* parent) : QWidget(parent) {
  setFixedSize(sizeHint());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The flag is already false; the call is there to give the dot its first tooltip.
  setActive(false);
}

void Lc224StatusDot::setActive(bool active) {
  m_active = active;
  setToolTip(lc224StatusText(active));
  update();
}

QColor lc224DotColor(bool active, const AppDelmoraColors& p) {
  return active ? p.success : delmora::withOpacity(p.disabledText, 0.45);
}

void paintLc224Dot(QPainter& painter, const QRectF& box, bool active, const AppDelmoraColors& p) {
  // The table lends its own painter, so pen, brush and hints are put back at the end.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QPointF centre = box.center();
  const QColor color = lc224DotColor(active, p);
  if (active) {
    painter.setBrush(delmora::withOpacity(color, 0.25));
    // Radius 8 makes the glow 16 across, inside the widget's 18.
    painter.drawEllipse(centre, 8, 8);
  }
  painter.setBrush(color);
  painter.drawEllipse(centre, 5, 5);
  painter.restore();
}

QColor Lc224StatusDot::color() const {
  return lc224DotColor(m_active, paletteAt(this));
}

void Lc224StatusDot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintLc224Dot(painter, QRectF(rect()), m_active, paletteAt(this));
}

ProductConditionIcon::ProductConditionIcon(QWidget* parent) : QWidget(parent) {
  setFixedSize(sizeHint());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Sets the tooltip and accessible name, which the member's default value alone would leave
  // empty.
  setCondition(ProductCondition::LoadedFromTrelmo);
}

void ProductConditionIcon::setCondition(ProductCondition condition) {
  m_condition = condition;
  setToolTip(conditionTooltip(condition));
  setAccessibleName(conditionTooltip(condition));
  update();
}

QColor ProductConditionIcon::color() const {
  return toneColor(conditionTone(m_condition), this);
}

void ProductConditionIcon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  delmora::Icons::paint(painter, conditionIconName(m_condition), rect(), 20, color());
}
