/*
 * Builds a recorded exchange from JSON, strict about its two integers and lenient about the texts
 * and the time. Both integers are checked before the other fields are filled, so a failure returns
 * early.
 */
#include "app/records/monitor_events.h"

#include "app/helpers/date_text.h"
#include "app/helpers/json_read.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using json_read::textField;

QDateTime occurredAtOf(const Json& object) {
  const std::optional<QDateTime> parsed = parseIsoToLocal(textField(object, "occurredAt"));
  // The fallback is the epoch instant in local time, so at UTC-3 it shows as 31/12/1969 21:00.
  return parsed ? *parsed : QDateTime::fromSecsSinceEpoch(0, Qt::LocalTime);
}

bool CommunicationEvent::isSuccess() const {
  return status.toLower() == u"success";
}

Result<CommunicationEvent> CommunicationEvent::fromJson(const Json& object) {
  // The id is not kept, but one of the wrong kind means the list cannot be trusted.
  if (const Result<qint64> id = json_read::intOrAbsent(object, "id"); !id) return id.failure();
  CommunicationEvent event;
  // Without this test a missing duration would be stored as a number; now it stays none, distinct
  // from a sent 0.
  if (!json_read::member(object, "durationMs").is_null()) {
    const Result<qint64> duration = json_read::intOrAbsent(object, "durationMs");
    if (!duration) return duration.failure();
    event.durationMs = *duration;
  }
  event.occurredAt = occurredAtOf(object);
  event.system = textField(object, "system");
  event.direction = textField(object, "direction");
  event.status = textField(object, "status");
  event.title = textField(object, "title");
  event.detail = textField(object, "detail");
  event.branchId = textField(object, "branchId");
  event.branchName = textField(object, "branchName");
  return event;
}
