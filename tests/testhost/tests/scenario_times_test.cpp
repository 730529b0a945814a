/*
 * Checks scenarioAsOf, which takes a parsed scenario and a new "now" and returns the scenario with
 * its date-times moved by the difference. One test covers the shift, including nested values and
 * values that must stay; the other covers a scenario that gives no "now" to measure from.
 */
#include <gtest/gtest.h>

#include "tests/testhost/scenario_times.h"

// A scenario read as of the moment the demo starts: its times keep their distance to its "now".

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

TEST(ScenarioTimes, EveryDateTimeKeepsItsDistanceToTheScenariosNow) {
  const Json scenario = Json::parse(R"({
      "now": "2025-03-05T14:07:00-03:00",
      "branches": [{"id": "1", "lastSync": "2025-03-05T13:55:00-03:00"},
                   {"id": "2", "lastSync": "2025-03-03T09:00:00-03:00"}],
      "communications": [{"createdAt": "2025-03-05T17:06:30.250Z", "title": "2025-03-05"}],
      "count": 3})");
  const QDateTime now = QDateTime::fromString(u"2026-12-17T00:30:00Z"_s, Qt::ISODate);
  const Json moved = scenarioAsOf(scenario, now);

  const struct {
    // The scenario's "now" is 17:07:00Z. The first lastSync is 12 minutes earlier, so 21:30
    // becomes 21:18. The second is 2 days, 5 hours and 7 minutes earlier. Each result keeps its
    // own offset and milliseconds.
    Json::json_pointer at;
    const char* expected;
  } cases[] = {
      {Json::json_pointer("/now"), "2026-12-16T21:30:00-03:00"},
      {Json::json_pointer("/branches/0/lastSync"), "2026-12-16T21:18:00-03:00"},
      {Json::json_pointer("/branches/1/lastSync"), "2026-12-14T16:23:00-03:00"},
      {Json::json_pointer("/communications/0/createdAt"), "2026-12-17T00:29:30.250Z"},
      // Not a date-time: left as it is.
      {Json::json_pointer("/communications/0/title"), "2025-03-05"},
  };
  for (const auto& c : cases) EXPECT_EQ(moved[c.at], c.expected) << c.at.to_string();
  EXPECT_EQ(moved["count"], 3);
}

TEST(ScenarioTimes, AScenarioWithoutItsOwnNowIsLeftAsItIs) {
  const Json scenario = Json::parse(R"({"branches": [{"lastSync": "2025-03-05T13:55:00-03:00"}]})");
  EXPECT_EQ(scenarioAsOf(scenario, QDateTime::currentDateTime()), scenario);
}
