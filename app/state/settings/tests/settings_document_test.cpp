/*
 * Checks how typed settings texts are accepted or converted: clock times, the pricing address and
 * an area in square meters.
 */
#include <gtest/gtest.h>

#include "app/helpers/json_read.h"
#include "app/state/settings/settings_document.h"

using namespace Qt::StringLiterals;

TEST(SettingsDocument, ClockTimes) {
  for (const QString& good : {u"00:00"_s, u"08:00"_s, u" 23:59 "_s, u"19:05"_s})
    EXPECT_TRUE(isValidClockTime(good)) << good.toStdString();
  // Outer blanks are accepted, but hours and minutes need two digits each and the whole text must
  // match, so a valid time followed by a second line is refused.
  for (const QString& bad : {u"8:00"_s, u"24:00"_s, u"12:60"_s, u"12:5"_s, u"12h00"_s, u""_s,
                             u"12:00:00"_s, u"12:00\n1"_s})
    EXPECT_FALSE(isValidClockTime(bad)) << bad.toStdString();
}

TEST(SettingsDocument, PricingBaseUrl) {
  // Blank text and one particular address both give the default; another address is merely
  // trimmed.
  EXPECT_EQ(normalizePricingBaseUrl(u"  "_s), defaultBrivexBaseUrl());
  EXPECT_EQ(normalizePricingBaseUrl(u"https://precos.brivex.com.br/api"_s), defaultBrivexBaseUrl());
  EXPECT_EQ(normalizePricingBaseUrl(u" https://outra.example/v1 "_s),
            u"https://outra.example/v1"_s);
  EXPECT_TRUE(defaultBrivexBaseUrl().startsWith(u"https://"_s));
  EXPECT_TRUE(defaultBrivexBaseUrl().endsWith(u"/v1"_s));
}

TEST(SettingsDocument, SquareMeters) {
  struct Case {
    QString text;
    const char* json;
  };
  // With a comma present, dots separate thousands: "1.234,5" is 1234.5. Without one a dot is the
  // decimal point, so "1.234.5" has two and gives null.
  const Case cases[] = {
      {u""_s, "null"},
      {u"  "_s, "null"},
      {u"120"_s, "120.0"},
      {u" 85,5 "_s, "85.5"},
      {u"85.5"_s, "85.5"},
      {u"1.234,5"_s, "1234.5"},
      {u"1.234.567,25"_s, "1234567.25"},
      {u"abc"_s, "null"},
      {u"1.234.5"_s, "null"},
      {u"12m2"_s, "null"},
      {u"inf"_s, "null"},
      {u"nan"_s, "null"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(json_read::encode(squareMetersValue(c.text)), QByteArray(c.json))
        << c.text.toStdString();
}
