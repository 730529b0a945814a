/*
 * Checks how the tax dashboard's JSON becomes counters, topics and the list the screen shows.
 * Counts are the innermost record, each topic holds a current and possibly an initial set of them,
 * and the dashboard holds the topics. From a dashboard, or from none at all, shownTaxTopics builds
 * a fixed list of three subjects, and earliestTaxCapture then works on that list. None of these
 * readers reports a failure: unusable values end as zeros, empty texts or absent optionals.
 */
#include <gtest/gtest.h>

#include "app/features/products/model/product_tax_dashboard_data.h"

// The tax dashboard's reply records and the three subjects it always shows.

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Counts = ProductTaxStatusCountsData;

namespace {

ProductTaxDashboardData dashboard(const char* json) {
  return ProductTaxDashboardData::fromJson(Json::parse(json));
}

}  // namespace

TEST(ProductTaxStatusCountsData, ReadsEachCountUnderItsOwnKeyOnly) {
  // The expected counts are in the order total, correct, pending, received, attention. Digits in
  // text count and 4.9 is cut to 4, while null, other text and true give 0.
  const struct {
    const char* json;
    Counts read;
  } cases[] = {
      {R"({"total": 10, "correct": 4, "pending": 3, "received": 2, "attention": 1})",
       {10, 4, 3, 2, 1}},
      {R"({"total": "12", "correct": 4.9, "pending": null, "received": "x", "attention": true})",
       {12, 4, 0, 0, 0}},
      // The page counters' other names are not read here.
      {R"({"returnReceived": 5, "needsUser": 2, "waitingBrivex": 1})", {}},
      {"{}", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Counts::fromJson(Json::parse(c.json)), c.read) << c.json;
}

TEST(ProductTaxStatusCountsData, ReturnedPercentRoundsHalvesUpAndIsZeroWithoutTotal) {
  // The percentage is correct plus received plus attention, over the total. For the first row (4 +
  // 2 + 1) / 10 is 70, and for the second 1 / 8 is 12.5, shown as 13. A total of 0 gives 0 instead
  // of a division, and the last row's (3 + 1) / 2 is not capped at 100.
  const struct {
    Counts counts;
    qint64 percent;
  } cases[] = {
      {{10, 4, 3, 2, 1}, 70}, {{8, 1, 7, 0, 0}, 13},  // 12.5
      {{3, 1, 2, 0, 0}, 33},  {{0, 5, 0, 0, 0}, 0},
      {{2, 3, 0, 1, 0}, 200},  // counters that disagree are shown as they are
  };
  for (const auto& c : cases) EXPECT_EQ(c.counts.returnedPercent(), c.percent) << c.counts.total;
}

TEST(ProductTaxTopicDashboardData, ReadsKeyLabelSnapshotsAndCaptureDate) {
  const auto topic = ProductTaxTopicDashboardData::fromJson(Json::parse(R"({
      "key": "icms", "label": "ICMS", "current": {"total": 3, "correct": 1},
      "initial": {"total": 2}, "initialCapturedAt": "2024-03-01T12:30:00Z"})"));
  EXPECT_EQ(topic.key, u"icms"_s);
  EXPECT_EQ(topic.label, u"ICMS"_s);
  EXPECT_EQ(topic.current, (Counts{3, 1, 0, 0, 0}));
  EXPECT_EQ(topic.initial, (Counts{2, 0, 0, 0, 0}));
  // A time with "Z" is shown in local time (the tests run at UTC-3).
  ASSERT_TRUE(topic.initialCapturedAt);
  EXPECT_EQ(topic.initialCapturedAt->timeSpec(), Qt::LocalTime);
  // 12:30 UTC less three hours.
  EXPECT_EQ(topic.initialCapturedAt->time(), QTime(9, 30));

  const auto bare = ProductTaxTopicDashboardData::fromJson(Json::parse(
      R"({"key": 7, "label": null, "current": [1], "initial": "x", "initialCapturedAt": "ontem"})"));
  EXPECT_EQ(bare.key, u"7"_s);
  EXPECT_EQ(bare.label, u""_s);
  // The two snapshots treat unusable input differently: current always exists and falls back to
  // zeros, while initial is optional and stays absent, so "no first snapshot" can be told from one
  // whose counts are all zero.
  EXPECT_EQ(bare.current, Counts{});
  EXPECT_FALSE(bare.initial);
  EXPECT_FALSE(bare.initialCapturedAt);
}

TEST(ProductTaxDashboardData, ShowsTheThreeKnownSubjectsInOrder) {
  const struct {
    const char* name;
    std::optional<ProductTaxDashboardData> reply;
    QStringList labels;
    QList<qint64> totals;
  } cases[] = {
      {"never loaded", std::nullopt, {u"ICMS"_s, u"PIS/COFINS"_s, u"IBS/CBS"_s}, {0, 0, 0}},
      {"no topics",
       dashboard(R"({"topics": []})"),
       {u"ICMS"_s, u"PIS/COFINS"_s, u"IBS/CBS"_s},
       {0, 0, 0}},
      {"topics not a list",
       dashboard(R"({"topics": {"key": "icms"}})"),
       {u"ICMS"_s, u"PIS/COFINS"_s, u"IBS/CBS"_s},
       {0, 0, 0}},
      {"own labels, unknown key and non-objects skipped, the later duplicate wins",
       dashboard(R"({"topics": [
           {"key": "ibs_cbs", "label": "", "current": {"total": 3}},
           "icms", 5, null,
           {"key": "other", "label": "Outro", "current": {"total": 9}},
           {"key": "pis_cofins", "label": "Primeiro", "current": {"total": 1}},
           {"key": "pis_cofins", "label": "Segundo", "current": {"total": 2}}]})"),
       {u"ICMS"_s, u"Segundo"_s, u""_s},
       {0, 2, 3}},
  };
  for (const auto& c : cases) {
    // The result starts from the known subjects, not from the reply. A subject the reply lacks
    // keeps its built-in label and zero counts, but one that is present brings its own label even
    // when that is empty, as ibs_cbs does. Of the two pis_cofins topics the second replaces the
    // first, giving "Segundo" and 2.
    const QList<ProductTaxTopicDashboardData> shown = shownTaxTopics(c.reply);
    QStringList keys, labels;
    QList<qint64> totals;
    for (const auto& topic : shown) {
      keys << topic.key;
      labels << topic.label;
      totals << topic.current.total;
    }
    // Keys and order are the same for each case, whatever order the reply used.
    EXPECT_EQ(keys, (QStringList{u"icms"_s, u"pis_cofins"_s, u"ibs_cbs"_s})) << c.name;
    EXPECT_EQ(labels, c.labels) << c.name;
    EXPECT_EQ(totals, c.totals) << c.name;
  }
}

TEST(ProductTaxDashboardData, TheEarliestCaptureOfTheShownSubjects) {
  // The earliest date sits on the last subject, so taking the first one found would fail here. The
  // subject without a capture is passed over, and with no captures at all the result is empty.
  const auto shown = shownTaxTopics(dashboard(R"({"topics": [
      {"key": "icms", "initialCapturedAt": "2024-03-01T10:00:00"},
      {"key": "pis_cofins"},
      {"key": "ibs_cbs", "initialCapturedAt": "2024-02-10T10:00:00"}]})"));
  EXPECT_EQ(earliestTaxCapture(shown), QDateTime(QDate(2024, 2, 10), QTime(10, 0), Qt::LocalTime));
  EXPECT_FALSE(earliestTaxCapture(shownTaxTopics(std::nullopt)));
}
