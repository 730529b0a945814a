/*
 * Walks the icon registry to check that each name leads to an SVG the renderer can load, then
 * draws one icon and checks the colour of its solid pixels.
 */
#include <gtest/gtest.h>
#include <QImage>
#include <QSvgRenderer>

#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"

using namespace Qt::StringLiterals;

TEST(Icons, EveryRegisteredNameResolvesToAValidSvg) {
  for (QStringView name : delmora::icon::all) {
    const QString path = delmora::Icons::resourcePath(name);
    ASSERT_FALSE(path.isEmpty()) << name.toString().toStdString();
    QSvgRenderer renderer(path);
    EXPECT_TRUE(renderer.isValid()) << name.toString().toStdString();
  }
  EXPECT_TRUE(delmora::Icons::resourcePath(u"no_such_icon").isEmpty());
}

TEST(Icons, DrawsInTheGivenColourOnly) {
  const QColor tint(0xD3, 0x2F, 0x2F);
  const QImage image = delmora::Icons::pixmap(delmora::icon::error, 32, tint, 1.0)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(32, 32));
  int opaque = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // Half-covered edge pixels are passed over: rounding in the alpha conversion can shift their
      // colour, so only solid ones can be held to the exact tint.
      if (pixel.alpha() < 255) continue;
      ++opaque;
      EXPECT_EQ(pixel.rgb(), tint.rgb());
    }
  EXPECT_GT(opaque, 100);
}
