#include "app/widgets/shown_part_fade.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

ShownPartFade::ShownPartFade(QWidget& widget) : QGraphicsEffect(&widget), m_widget(widget) {}

void ShownPartFade::setOpacity(qreal opacity) {
  if (qFuzzyCompare(opacity, m_opacity)) return;
  m_opacity = opacity;
  update();
}

void ShownPartFade::draw(QPainter* painter) {
  if (m_opacity >= 1) {
    drawSource(painter);
    return;
  }
  if (m_opacity <= 0) return;
  // What is painted now, in the widget's coordinates: the part the ancestors leave in sight,
  // within the region the paint asked for when it says one.
  QRect area = m_widget.visibleRegion().boundingRect();
  const QRegion asked = painter->paintEngine() ? painter->paintEngine()->systemClip() : QRegion();
  if (!asked.isEmpty()) area &= painter->deviceTransform().inverted().mapRect(asked.boundingRect());
  if (area.isEmpty()) return;
  const qreal ratio = painter->device()->devicePixelRatio();
  QPixmap picture(area.size() * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  m_widget.render(&picture, QPoint(), QRegion(area), QWidget::DrawChildren);
  painter->save();
  painter->setOpacity(painter->opacity() * m_opacity);
  painter->drawPixmap(area.topLeft(), picture);
  painter->restore();
}
