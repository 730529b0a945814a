#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include "app/widgets/lists/list_painters.h"

// A fill or frame painted in bands of rows must leave the pixels one fill or one outline of the
// pen leaves, in a translucent colour whose every pixel filled twice would show: tall, short,
// one row or one column, on the bands' edges and past them; and an antialiased shape drawn
// band by band, the pixels of one drawing.

namespace {

const QColor kTranslucent(20, 90, 200, 150);
constexpr QSize kBandCanvas(40, 300);

QImage canvas() {
  QImage image(kBandCanvas, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(250, 240, 230));
  return image;
}

template <typename Paint>
QImage painted(Paint paint) {
  QImage image = canvas();
  QPainter painter(&image);
  paint(painter);
  return image;
}

const QRect kFills[] = {{3, 2, 1, 1},   {3, 2, 7, 1},   {3, 2, 1, 9},    {3, 5, 20, 63},
                        {3, 5, 20, 64}, {3, 5, 20, 65}, {0, 0, 40, 129}, {2, 7, 2, 290}};
// A frame has room inside it, as a table's has.
const QRect kFrames[] = {{3, 2, 3, 3},   {3, 5, 20, 63},  {3, 5, 20, 64},
                         {3, 5, 20, 65}, {0, 0, 40, 300}, {2, 7, 3, 290}};

}  // namespace

TEST(BandFills, FillInBandsLeavesThePixelsOfOneFill) {
  for (const QRect& rect : kFills) {
    const QImage once = painted([&](QPainter& p) { p.fillRect(rect, kTranslucent); });
    const QImage banded = painted([&](QPainter& p) { fillInBands(p, rect, kTranslucent); });
    EXPECT_TRUE(banded == once) << rect.width() << 'x' << rect.height();
  }
}

TEST(BandFills, AFrameLeavesThePixelsOfTheOutlineAOnePixelPenDraws) {
  for (const QRect& rect : kFrames) {
    const QImage outlined = painted([&](QPainter& p) {
      p.setPen(kTranslucent);
      p.drawRect(rect.adjusted(0, 0, -1, -1));
    });
    const QImage framed = painted([&](QPainter& p) { paintFrame(p, rect, kTranslucent); });
    EXPECT_TRUE(framed == outlined) << rect.width() << 'x' << rect.height();
  }
}

TEST(BandFills, AShapePaintedInBandsLeavesThePixelsOfOnePaint) {
  for (const QRect& box : kFrames) {
    const auto shape = [&](QPainter& p) {
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(kTranslucent);
      p.setBrush(kTranslucent.lighter(130));
      p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    };
    const QImage once = painted(shape);
    const QImage banded = painted([&](QPainter& p) { paintInBands(p, box, [&] { shape(p); }); });
    EXPECT_TRUE(banded == once) << box.width() << 'x' << box.height();
  }
}
