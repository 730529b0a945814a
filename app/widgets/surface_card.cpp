#include "app/widgets/surface_card.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>
#include <QtMath>

#include "app/widgets/themed_widgets.h"
#include "gallery/src/theme/painting.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using delmora::Theme;
using delmora::withOpacity;

namespace {

// Room under and beside the card for its shadow.
constexpr int kShadowSide = 1, kShadowBelow = 3;

// The pixels of a card's body that its fill covers whole: clear of its border line and of the
// rounded corners' edges.
QRegion body(const QRect& card, qreal radius) {
  const int corner = qCeil(radius) + 1;
  constexpr int kBorder = 2;
  return QRegion(card.adjusted(kBorder, corner, -kBorder, -corner)) +
         QRegion(card.adjusted(corner, kBorder, -corner, -kBorder));
}

bool dense(const QWidget* widget) {
  return Theme::of(widget).density == delmora::VisualDensity::Compact;
}

}  // namespace

SurfaceCard::SurfaceCard(QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this)) {
  m_column->setSpacing(12);
  applyDensity();
}

QVBoxLayout& SurfaceCard::fill(QWidget* holder) {
  auto* outer = new QVBoxLayout(holder);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new SurfaceCard;
  outer->addWidget(card);
  return card->column();
}

bool SurfaceCard::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event)) applyDensity();
  return QWidget::event(event);
}

void SurfaceCard::applyDensity() {
  const int pad = dense(this) ? 14 : 18;
  m_column->setContentsMargins(pad + kShadowSide, pad, pad + kShadowSide, pad + kShadowBelow);
}

void SurfaceCard::paintEvent(QPaintEvent* event) {
  const Theme& theme = Theme::of(this);
  const AppDelmoraColors p = paletteAt(this);
  const qreal radius = theme.card.shape ? theme.card.shape->radius : 12;
  const QRectF card = QRectF(rect()).adjusted(kShadowSide, 0, -kShadowSide, -kShadowBelow);
  const QColor fill = theme.card.color.value_or(p.card);
  QPainter painter(this);
  // Past the rounded corners and inside the border only an opaque fill shows, over the shadow's
  // rings: a repaint there alone (a list scrolled on the card) is that fill, without the rings
  // that are many rows of translucent blending each.
  if (fill.alpha() == 255 && (event->region() - body(card.toRect(), radius)).isEmpty()) {
    for (const QRect& part : event->region()) painter.fillRect(part, fill);
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  delmora::paintSoftShadow(painter, card, radius,
                           withOpacity(theme.card.shadow.value_or(p.shadow), 0.30), 1,
                           kShadowBelow);
  painter.setPen(QPen(p.border, 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
