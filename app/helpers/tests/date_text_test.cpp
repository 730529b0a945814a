/*
 * Checks how ISO texts become date-times and how date-times become the texts shown to the
 * operator. Parsing is tested as a table that pairs each text with an expected value or none, and
 * conversion to local time is tested apart from it. The formatting cases build their dates
 * directly, so a parser failure does not reach them.
 */
#include <gtest/gtest.h>
#include <QTimeZone>

#include "app/helpers/date_text.h"

using namespace Qt::StringLiterals;

// The tests run in America/Sao_Paulo (UTC-3 in 2025), so UTC and local times differ.
TEST(DateText, ParsesTheBackendsForms) {
  // The offset forms in the table name this same instant: 11:07 at -03:00 is 11 + 3 = 14, and
  // 16:07 at +0200 is 16 - 2 = 14.
  const QDateTime utc1407(QDate(2025, 3, 5), QTime(14, 7), Qt::UTC);
  const struct {
    QString text;
    std::optional<QDateTime> parsed;
  } cases[] = {
      {u"2025-03-05T14:07:00Z"_s, utc1407},
      {u"2025-03-05T14:07Z"_s, utc1407},
      {u"2025-03-05T11:07:00-03:00"_s, utc1407},
      {u"2025-03-05T16:07:00+0200"_s, utc1407},
      {u"2025-03-05T14:07:00.5Z"_s, utc1407.addMSecs(500)},
      {u"2025-03-05T14:07:00.123Z"_s, utc1407.addMSecs(123)},
      {u"2025-03-05T14:07:00.1234567Z"_s, utc1407.addMSecs(123)},
      {u"2025-03-05 14:07:00Z"_s, utc1407},
      {u"2025-03-05T14:07:00"_s, QDateTime(QDate(2025, 3, 5), QTime(14, 7), Qt::LocalTime)},
      {u"2025-03-05T14:07:00.1234567"_s,
       QDateTime(QDate(2025, 3, 5), QTime(14, 7, 0, 123), Qt::LocalTime)},
      {u"2025-03-05"_s, QDateTime(QDate(2025, 3, 5), QTime(0, 0), Qt::LocalTime)},
      {u"2025-02-30"_s, std::nullopt},
      {u"2025-03-05T25:00:00"_s, std::nullopt},
      {u"05/03/2025"_s, std::nullopt},
      {u""_s, std::nullopt},
      {u"agora"_s, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto parsed = parseIsoUtcOrLocal(c.text);
    ASSERT_EQ(parsed.has_value(), c.parsed.has_value()) << c.text.toStdString();
    // Both sides are empty here, since the assertion above has matched them; dereferencing an
    // empty optional would be undefined.
    if (!parsed) continue;
    EXPECT_EQ(*parsed, *c.parsed) << c.text.toStdString();
    // QDateTime equality compares instants, so a UTC value equals its local counterpart. The time
    // spec needs its own check.
    EXPECT_EQ(parsed->timeSpec(), c.parsed->timeSpec()) << c.text.toStdString();
  }
}

TEST(DateText, ToLocalConvertsInstants) {
  const auto local = parseIsoToLocal(u"2025-03-05T14:07:00Z"_s);
  ASSERT_TRUE(local);
  EXPECT_EQ(local->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(local->time(), QTime(11, 7));
}

TEST(DateText, FormatsWithoutConverting) {
  EXPECT_EQ(formatDateTimeShort(QDateTime(QDate(2025, 3, 5), QTime(14, 7), Qt::LocalTime)),
            u"05/03/2025 14:07"_s);
  EXPECT_EQ(formatDateTimeShort(QDateTime(QDate(2025, 3, 5), QTime(14, 7), Qt::UTC)),
            u"05/03/2025 14:07"_s);
  // The year is written without padding, while day, month, hour and minute keep two digits.
  EXPECT_EQ(formatDateTimeShort(QDateTime(QDate(987, 12, 9), QTime(0, 5), Qt::UTC)),
            u"09/12/987 00:05"_s);
  EXPECT_EQ(dateLabel(QDate(2024, 12, 9)), u"09/12/2024"_s);
  EXPECT_EQ(dateLabel(QDate(2025, 3, 5)), u"05/03/2025"_s);
}

TEST(DateText, RelativeTime) {
  const QDateTime now(QDate(2025, 3, 5), QTime(14, 7), Qt::LocalTime);
  const struct {
    qint64 secondsAgo;
    QString text;
  } cases[] = {
      {-30, u"agora"_s},
      {0, u"agora"_s},
      {59, u"agora"_s},
      {60, u"1 min atras"_s},
      {59 * 60 + 59, u"59 min atras"_s},
      {60 * 60, u"1 h atras"_s},
      {23 * 3600 + 59 * 60, u"23 h atras"_s},
      {24 * 3600, u"1 d atras"_s},
      {71 * 3600, u"2 d atras"_s},
  };
  // Units are cut, not rounded: 71 hours is 2 days and 23 hours and reads as 2 d. The entry of -30
  // lies half a minute ahead of now and still reads as agora.
  for (const auto& c : cases)
    EXPECT_EQ(relativeTime(now.addSecs(-c.secondsAgo), now), c.text) << c.secondsAgo;
  // The two arguments may differ in time spec: the distance is taken between instants, not between
  // clock readings.
  EXPECT_EQ(relativeTime(now.toUTC().addSecs(-120), now), u"2 min atras"_s);
}
