#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include "app/widgets/lists/list_painters.h"
#include "app/widgets/lists/shaped_texts.h"

// The lists' kept shaped texts must draw what the painter's own text drawing draws, where it
// draws it: the same pixels for every alignment, markup as typed, the cut at the cell's width.

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kCanvas(260, 40);
const QRect kBox(10, 4, 200, 30);

QImage blank() {
  QImage image(kCanvas, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

// The text drawn into a fresh image by the painter's own drawing or by `texts`; what `texts`
// said of the cut goes to `cut`.
QImage drawn(const QString& text, Qt::Alignment alignment, ShapedTexts* texts,
             bool* cut = nullptr) {
  QImage image = blank();
  QPainter painter(&image);
  painter.setFont(QApplication::font());
  painter.setPen(Qt::black);
  const bool elided = texts ? texts->drawElided(painter, kBox, text, alignment)
                            : paintElidedText(painter, kBox, text, alignment);
  if (cut) *cut = elided;
  return image;
}

}  // namespace

TEST(ShapedTexts, DrawTheSamePixelsAsThePaintersOwnTextInEveryAlignment) {
  const struct {
    const char* what;
    QString text;
    Qt::Alignment alignment;
  } cases[] = {
      {"left, centred", u"Filial Zona Sul Shopping"_s, Qt::AlignLeft | Qt::AlignVCenter},
      {"right, top", u"R$ 1.234,56"_s, Qt::AlignRight | Qt::AlignTop},
      {"centre, bottom", u"Bloq."_s, Qt::AlignHCenter | Qt::AlignBottom},
      {"markup", u"<b>Falha</b> <img src=x>"_s, Qt::AlignLeft | Qt::AlignVCenter},
      {"a break", u"ICMS 00 -> 60\nNCM 22021000"_s, Qt::AlignLeft | Qt::AlignVCenter},
      {"cut", u"Papel higienico folha dupla neutro leve 12 pague 11 rolos de 30 metros"_s,
       Qt::AlignLeft | Qt::AlignVCenter},
  };
  ShapedTexts texts;
  for (const auto& c : cases) {
    const QImage expected = drawn(c.text, c.alignment, nullptr);
    ASSERT_NE(expected, blank()) << c.what;
    // Twice: shaped, then kept.
    EXPECT_EQ(drawn(c.text, c.alignment, &texts), expected) << c.what;
    EXPECT_EQ(drawn(c.text, c.alignment, &texts), expected) << c.what << ", kept";
  }
}

TEST(ShapedTexts, ATextIsCutToTheWidthItIsDrawnAtNotToTheFirstOne) {
  ShapedTexts texts;
  QImage image = blank();
  QPainter painter(&image);
  painter.setFont(QApplication::font());
  const QString text = u"Refrigerante de cola garrafa PET 2 litros sabor original"_s;
  const int whole = QFontMetrics(painter.font()).horizontalAdvance(text);
  EXPECT_TRUE(texts.drawElided(painter, QRect(0, 0, whole / 2, 20), text));
  EXPECT_FALSE(texts.drawElided(painter, QRect(0, 0, whole + 2, 20), text));
  EXPECT_TRUE(texts.isElided(painter.font(), text, whole - 1));
  EXPECT_FALSE(texts.isElided(painter.font(), text, whole));
  // A break shows as a blank, which takes room: a text that would fit only without it is cut
  // with an ellipsis rather than clipped at the cell's edge.
  const QString broken = u"ICMS 00 -> 60\nNCM 22021000"_s;
  const int withoutTheBlank = QFontMetrics(painter.font()).horizontalAdvance(broken);
  EXPECT_TRUE(texts.drawElided(painter, QRect(0, 0, withoutTheBlank, 20), broken));
  EXPECT_TRUE(paintElidedText(painter, QRect(0, 0, withoutTheBlank, 20), broken));
  // And its tooltip, which shows a cut text whole, agrees.
  EXPECT_TRUE(texts.isElided(painter.font(), broken, withoutTheBlank));
  EXPECT_TRUE(textIsElided(painter.font(), broken, withoutTheBlank));
  // Another font is another text.
  QFont larger = painter.font();
  larger.setPixelSize(painter.font().pixelSize() > 0 ? painter.font().pixelSize() * 2 : 30);
  EXPECT_GT(texts.width(larger, text), whole);
}

TEST(ShapedTexts, WrapIntoTheLinesThePaintersWrappingTakes) {
  ShapedTexts texts;
  const QFont font = QApplication::font();
  const QString text = u"Sabao em po multiacao com amaciante e perfume de lavanda caixa 1,6 kg"_s;
  for (const int width : {60, 120, 400}) {
    QImage expected = blank(), kept = blank();
    QPainter own(&expected), shaped(&kept);
    own.setPen(Qt::black);
    shaped.setPen(Qt::black);
    const QRect box(4, 2, width, 36);
    EXPECT_EQ(texts.drawWrapped(nullptr, font, box, text, 2),
              paintWrappedText(nullptr, font, box, text, 2))
        << width;
    EXPECT_EQ(texts.drawWrapped(&shaped, font, box, text, 2),
              paintWrappedText(&own, font, box, text, 2))
        << width;
    own.end();
    shaped.end();
    EXPECT_EQ(kept, expected) << width;
  }
}
