/*
 * Renders bundled SVG icons in a single colour and draws them on a painter. Painting asks for a
 * pixmap at the device's pixel ratio; that lookup goes to a static cache first and, on a miss,
 * resolves the resource path and renders the SVG. The cache has no lock and QPixmap belongs to the
 * GUI thread, so call these functions from there.
 */
#include "gallery/src/icons/icons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

// Must stay outside the namespace: the macro declares an extern function that would otherwise not
// link.
static void initIconResources() {
  Q_INIT_RESOURCE(icons);
}

namespace delmora {

QString Icons::resourcePath(QStringView name) {
  static const bool registered = [] {
    initIconResources();
    return true;
  }();
  Q_UNUSED(registered);
  QString path = u":/delmora/icons/"_s + name + u".svg"_s;
  return QFile::exists(path) ? path : QString();
}

QPixmap Icons::pixmap(QStringView name, qreal px, const QColor& color, qreal devicePixelRatio) {
  static QHash<QString, QPixmap> cache;
  const QString key = name + u'|' + QString::number(px) + u'|' + color.name(QColor::HexArgb) +
                      u'|' + QString::number(devicePixelRatio);
  if (const auto found = cache.constFind(key); found != cache.cend()) return *found;

  // 18 px at ratio 1.5 gives 27 device pixels; the minimum of 1 keeps the image valid at size
  // zero.
  const int side = qMax(1, qCeil(px * devicePixelRatio));
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // An unknown name leaves the image transparent, and that blank is cached too.
  if (const QString path = resourcePath(name); !path.isEmpty()) {
    QSvgRenderer renderer(path);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, side, side));
    // SourceIn keeps the alpha of the drawn shape and replaces its colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
  }
  QPixmap result = QPixmap::fromImage(std::move(image));
  result.setDevicePixelRatio(devicePixelRatio);
  cache.insert(key, result);
  return result;
}

void Icons::paint(QPainter& painter, QStringView name, const QRectF& box, qreal px,
                  const QColor& color) {
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QPixmap icon = pixmap(name, px, color, ratio);
  const QPointF topLeft(box.center().x() - px / 2, box.center().y() - px / 2);
  painter.drawPixmap(QRectF(topLeft, QSizeF(px, px)), icon, QRectF(icon.rect()));
}

}  // namespace delmora
