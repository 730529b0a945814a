/*
 * Checks the shared text helpers: the CNPJ form, shortening, the dash for blank texts and the
 * ASCII digit filters.
 */
#include <gtest/gtest.h>

#include "app/helpers/text_helpers.h"

using namespace Qt::StringLiterals;

TEST(TextHelpers, FormatCnpj) {
  EXPECT_EQ(formatCnpj(u"12345678000195"_s), u"12.345.678/0001-95"_s);
  EXPECT_EQ(formatCnpj(u"12.345.678/0001-95"_s), u"12.345.678/0001-95"_s);
  // With 13 digits instead of 14 nothing is formatted and the text returns untouched.
  EXPECT_EQ(formatCnpj(u"1234567800019"_s), u"1234567800019"_s);
  EXPECT_EQ(formatCnpj(u" 123 "_s), u" 123 "_s);
  EXPECT_EQ(formatCnpj(QString()), u"-"_s);
  // The digits are counted after the other characters are dropped, so a leading label does not
  // stop the formatting, and it is gone from the result.
  EXPECT_EQ(formatCnpj(u"CNPJ 12345678000195"_s), u"12.345.678/0001-95"_s);
  EXPECT_EQ(formatCnpj(u"١٢٣٤٥٦٧٨٠٠٠١٩٥"_s), u"١٢٣٤٥٦٧٨٠٠٠١٩٥"_s);  // only 0 to 9 count
}

TEST(TextHelpers, ShortenAndDash) {
  // The limit applies to the trimmed text and does not include the three dots.
  EXPECT_EQ(shorten(u"  abc  "_s, 2), u"ab..."_s);
  EXPECT_EQ(shorten(u"abc"_s, 3), u"abc"_s);
  EXPECT_EQ(shorten(u"  abc  "_s, 10), u"abc"_s);
  EXPECT_EQ(shorten(QString(), 0), QString());
  EXPECT_EQ(emptyAsDash(u"   "_s), u"-"_s);
  EXPECT_EQ(emptyAsDash(u" x "_s), u"x"_s);
}

// Only 0 to 9 are digits: a number in another script is neither kept nor taken for one.
TEST(TextHelpers, DigitsAreTheAsciiOnes) {
  const struct {
    QString text;
    QString digits;
    bool allDigits;
  } cases[] = {
      {QString(), QString(), true},
      {u"0123456789"_s, u"0123456789"_s, true},
      {u"12.345-6"_s, u"123456"_s, false},
      {u"+5"_s, u"5"_s, false},
      {u" 5"_s, u"5"_s, false},
      {u"\u0665\u0666"_s, QString(), false},  // Arabic-Indic five and six
      {u"\uFF15"_s, QString(), false},        // a full-width five
  };
  for (const auto& c : cases) {
    // Names the failing row in the output, since the checks below share one pair of lines.
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(onlyDigits(c.text), c.digits);
    EXPECT_EQ(isAllDigits(c.text), c.allDigits);
  }
}
