/*
 * Feeds JSON objects to CommunicationEvent::fromJson and checks both the fields it fills and the
 * inputs it refuses. Text fields accept numbers as well as strings, while an id or duration of
 * another type makes the whole read fail. The later tests take the event on to the date helpers
 * and to isSuccess. Expected times are local wall-clock texts, so they hold only in the zone the
 * tests run in.
 */
#include <gtest/gtest.h>

#include "app/helpers/date_text.h"
#include "app/records/monitor_events.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

TEST(CommunicationEvent, ReadsEveryFieldAsTextAndItsDurationAsAnInteger) {
  const Result<CommunicationEvent> read = CommunicationEvent::fromJson(Json::parse(R"({
      "id": 9, "occurredAt": "2025-03-05T14:07:00-03:00", "system": "Brivex API",
      "direction": "Monitor -> Brivex", "status": "FAILED", "title": "Envio", "detail": 12,
      "branchId": 2, "branchName": null, "durationMs": 840})"));
  // An assertion rather than an expectation, because the next line dereferences the result.
  ASSERT_TRUE(read);
  const CommunicationEvent& e = *read;
  EXPECT_EQ(e.system, u"Brivex API"_s);
  EXPECT_EQ(e.direction, u"Monitor -> Brivex"_s);
  EXPECT_EQ(e.status, u"FAILED"_s);
  EXPECT_EQ(e.title, u"Envio"_s);
  // The JSON number 12 arrives as the text "12", just as the numeric branchId does below.
  EXPECT_EQ(e.detail, u"12"_s);
  EXPECT_EQ(e.branchId, u"2"_s);
  // A null and an empty QString compare equal, so this holds for either.
  EXPECT_EQ(e.branchName, QString());
  EXPECT_EQ(e.durationMs, 840);
  EXPECT_EQ(formatDateTimeShort(e.occurredAt), u"05/03/2025 14:07"_s);
}

TEST(CommunicationEvent, AnIdOrDurationOfTheWrongKindMakesItUnreadable) {
  // Absent and null both count as readable. 3.0 is refused although its value is whole, because
  // the parser stores it as floating point.
  const std::pair<const char*, bool> cases[] = {
      {R"({})", true},
      {R"({"id": null, "durationMs": null})", true},
      {R"({"id": -3})", true},
      {R"({"id": "3"})", false},
      {R"({"id": 3.0})", false},
      {R"({"id": true})", false},
      {R"({"durationMs": "840"})", false},
      {R"({"durationMs": 8.5})", false},
      {R"({"durationMs": [1]})", false},
  };
  for (const auto& [json, readable] : cases)
    EXPECT_EQ(bool(CommunicationEvent::fromJson(Json::parse(json))), readable) << json;
}

TEST(CommunicationEvent, OccurredAtIsTheLocalTimeOfTheInstant) {
  // Tests run in America/Sao_Paulo (UTC-3 in March 2025).
  const std::pair<Json, QString> cases[] = {
      {"2025-03-05T17:07:00Z", u"05/03/2025 14:07"_s},
      {"2025-03-05T14:07:00-03:00", u"05/03/2025 14:07"_s},
      {"2025-03-05T19:07:00+02:00", u"05/03/2025 14:07"_s},
      {"2025-03-05T14:07:00", u"05/03/2025 14:07"_s},
      {nullptr, u"31/12/1969 21:00"_s},
      {"ontem", u"31/12/1969 21:00"_s},
  };
  for (const auto& [occurredAt, shown] : cases) {
    Json object = Json::object();
    // The null row stands for a missing key, not for a JSON null. Both it and the unreadable
    // "ontem" are expected at the epoch, 1970-01-01 00:00 UTC, which is 21:00 on the day before at
    // UTC-3.
    if (!occurredAt.is_null()) object["occurredAt"] = occurredAt;
    const Result<CommunicationEvent> e = CommunicationEvent::fromJson(object);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->occurredAt.timeSpec(), Qt::LocalTime) << occurredAt.dump();
    EXPECT_EQ(formatDateTimeShort(e->occurredAt), shown) << occurredAt.dump();
  }
  // The relative time counts from the true instant, whatever the zone it was written in.
  const QDateTime now(QDate(2025, 3, 5), QTime(14, 37), Qt::LocalTime);
  // Dereferences without a check, so pass it only texts that give a readable event.
  const auto at = [](const char* text) {
    return CommunicationEvent::fromJson(Json{{"occurredAt", text}})->occurredAt;
  };
  // 17:07 UTC is 14:07 local, 30 minutes before the 14:37 of now.
  EXPECT_EQ(relativeTime(at("2025-03-05T17:07:00Z"), now), u"30 min atras"_s);
  EXPECT_EQ(relativeTime(at("2025-03-05T14:07:00-03:00"), now), u"30 min atras"_s);
}

TEST(CommunicationEvent, OnlySuccessInAnyCaseIsASuccess) {
  const std::pair<const char*, bool> cases[] = {
      {"success", true}, {"SUCCESS", true}, {"Success", true},
      {"sent", false},   {"ok", false},     {"", false},
  };
  for (const auto& [status, success] : cases) {
    CommunicationEvent event;
    event.status = QString::fromUtf8(status);
    EXPECT_EQ(event.isSuccess(), success) << status;
  }
}
