/*
 * Supplies the easing curves and the drawing helpers for shadows, focus rings and spinners. The
 * curves are built on first use and shared after that. Each helper saves the painter's state and
 * restores it, so the pen, brush and hints it sets don't reach the caller.
 */
#include "gallery/src/theme/painting.h"

#include <QPainter>
#include <QPainterPath>

namespace delmora {

namespace {

QEasingCurve bezier(qreal x1, qreal y1, qreal x2, qreal y2) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
  return curve;
}

}  // namespace

const QEasingCurve& easeOut() {
  static const QEasingCurve curve = bezier(0, 0, 0.58, 1);
  return curve;
}

const QEasingCurve& easeIn() {
  static const QEasingCurve curve = bezier(0.42, 0, 1, 1);
  return curve;
}

void paintSoftShadow(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color,
                     qreal offsetY, qreal blur) {
  // Rings of falling opacity approximate a Gaussian blur closely enough at these sizes.
  const int rings = qMax(1, qRound(blur / 2));
  painter.save();
  painter.setPen(Qt::NoPen);
  const QRectF base = rect.translated(0, offsetY);
  // Drawn from the widest ring inwards. A blur of 8 gives 4 rings grown by 4, 3, 2 and 1 px, each
  // with a quarter of the alpha: the middle lies under all four, the outer rim under one.
  for (int i = rings; i >= 1; --i) {
    const qreal grow = blur * (qreal(i) / rings) / 2;
    QColor ring = color;
    ring.setAlphaF(float(color.alphaF() / rings));
    painter.setBrush(ring);
    painter.drawRoundedRect(base.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
  }
  painter.restore();
}

void paintFocusRing(QPainter& painter, const QRectF& box, qreal radius, const QColor& color) {
  constexpr qreal kWidth = 2;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color, kWidth));
  painter.setBrush(Qt::NoBrush);
  // A pen is centred on its path, so insetting by half its width keeps the whole line inside the
  // box.
  const QRectF ring = box.adjusted(kWidth / 2, kWidth / 2, -kWidth / 2, -kWidth / 2);
  const qreal r = qMax<qreal>(0, radius - kWidth / 2);
  painter.drawRoundedRect(ring, r, r);
  painter.restore();
}

void paintSpinner(QPainter& painter, const QRectF& box, const QColor& color, qreal stroke,
                  qreal phase) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(color, stroke);
  pen.setCapStyle(Qt::SquareCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const QRectF arc = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
  // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. Phase 0 starts at
  // the top and 0.25 at three o'clock, so a growing phase turns clockwise.
  const int start = int((90 - phase * 360) * 16);
  painter.drawArc(arc, start, -270 * 16);
  painter.restore();
}

}  // namespace delmora
