#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QRectF>

class QPainter;

namespace delmora {

// The standard ease-out curve (cubic Bézier 0, 0, 0.58, 1) the components move along.
const QEasingCurve& easeOut();
// The ease-in curve (0.42, 0, 1, 1), for exits that speed up.
const QEasingCurve& easeIn();

// A soft shadow of a rounded rectangle: `color` at the shadow's centre, faded over `blur` pixels,
// moved down by `offsetY`.
void paintSoftShadow(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color,
                     qreal offsetY, qreal blur);

// The keyboard focus ring: a 2-px line just inside `box`, following its corners. Components
// draw it in the theme's primary colour, or its on-primary colour over a primary fill.
void paintFocusRing(QPainter& painter, const QRectF& box, qreal radius, const QColor& color);

// A circular progress arc in `box` with a stroke of `stroke` pixels; `phase` (0..1) turns it.
void paintSpinner(QPainter& painter, const QRectF& box, const QColor& color, qreal stroke,
                  qreal phase);

}  // namespace delmora
