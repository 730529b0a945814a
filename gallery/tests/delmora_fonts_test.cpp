/*
 * Checks that registering the bundled fonts makes Inter the application font and that its weights
 * from 400 to 900 can be matched.
 */
#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include "gallery/src/theme/delmora_fonts.h"

using namespace Qt::StringLiterals;

TEST(DelmoraFonts, BundledWeightsAreTheApplicationFont) {
  ASSERT_TRUE(delmora::registerBundledFonts());
  EXPECT_TRUE(QFontDatabase::families().contains(u"Inter"_s));
  EXPECT_EQ(QFontInfo(QGuiApplication::font()).family(), u"Inter"_s);
  for (int weight : {400, 500, 600, 700, 800, 900}) {
    QFont font(delmora::kFontFamily);
    font.setWeight(QFont::Weight(weight));
    // QFontInfo gives the matched weight, so a missing face shows up as a neighbouring weight.
    EXPECT_EQ(QFontInfo(font).weight(), weight) << weight;
  }
}
