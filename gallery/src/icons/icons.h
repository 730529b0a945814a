#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringView>

class QPainter;

namespace delmora {

// The bundled icons, drawn in one colour at any size.
class Icons {
 public:
  // The resource of an icon name, or an empty text when no SVG is bundled for it.
  static QString resourcePath(QStringView name);
  // The icon at `px` logical pixels in `color`; cached per name, size, colour and pixel ratio.
  static QPixmap pixmap(QStringView name, qreal px, const QColor& color, qreal devicePixelRatio);
  // Draws the icon centred in `box` at `px` logical pixels.
  static void paint(QPainter& painter, QStringView name, const QRectF& box, qreal px,
                    const QColor& color);
};

}  // namespace delmora
