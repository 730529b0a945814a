#include "app/features/products/view/product_row_marks.h"

#include <QPainter>

#include "app/features/products/view/product_cell_texts.h"
#include "app/widgets/shared_visuals.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;

namespace {
const QColor kWaitingBrivBlue(0x2A, 0x5E, 0xA8);
}

Lc224StatusDot::Lc224StatusDot(QWidget* parent) : QWidget(parent) {
  setFixedSize(sizeHint());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setActive(false);
}

void Lc224StatusDot::setActive(bool active) {
  m_active = active;
  setToolTip(active ? u"LC 224 ativa no Trelmo"_s : u"LC 224 inativa no Trelmo"_s);
  update();
}

QColor Lc224StatusDot::color() const {
  const AppDelmoraColors p = paletteAt(this);
  return m_active ? p.success : delmora::withOpacity(p.disabledText, 0.45);
}

void Lc224StatusDot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const QPointF centre = QRectF(rect()).center();
  if (m_active) {
    painter.setBrush(delmora::withOpacity(color(), 0.25));
    painter.drawEllipse(centre, 8, 8);
  }
  painter.setBrush(color());
  painter.drawEllipse(centre, 5, 5);
}

ProductConditionIcon::ProductConditionIcon(QWidget* parent) : QWidget(parent) {
  setFixedSize(sizeHint());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setCondition(ProductCondition::LoadedFromTrelmo);
}

void ProductConditionIcon::setCondition(ProductCondition condition) {
  m_condition = condition;
  setToolTip(conditionTooltip(condition));
  setAccessibleName(conditionTooltip(condition));
  update();
}

QColor ProductConditionIcon::color() const {
  const AppDelmoraColors p = paletteAt(this);
  switch (m_condition) {
    case ProductCondition::LoadedFromTrelmo:
      return p.textMuted;
    case ProductCondition::Correct:
      return p.success;
    case ProductCondition::ReturnReceived:
      return p.info;
    case ProductCondition::NeedsUser:
      return p.warning;
    case ProductCondition::WaitingBriv:
      return kWaitingBrivBlue;
    case ProductCondition::Failed:
      return p.danger;
  }
  return p.textMuted;
}

void ProductConditionIcon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  delmora::Icons::paint(painter, conditionIconName(m_condition), rect(), 20, color());
}
