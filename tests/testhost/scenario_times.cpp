/*
 * Walks a scenario's JSON in place and moves its date-times by the distance between its own "now"
 * and the given one. Object keys and strings that are not full date-times stay as they are.
 */
#include "tests/testhost/scenario_times.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// A date-time as the backend writes one: ISO 8601 with its offset, seconds and milliseconds
// optional.
std::optional<QDateTime> dateTimeIn(const Json& value) {
  // Keeps out strings that Qt would also parse, such as the bare date "2024-05-01", which must not
  // move.
  static const QRegularExpression form(
      uR"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:\d{2})$)"_s);
  if (!value.is_string()) return std::nullopt;
  const QString text = QString::fromStdString(value.get<std::string>());
  if (!form.match(text).hasMatch()) return std::nullopt;
  const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!at.isValid()) return std::nullopt;
  return at;
}

void shift(Json& value, qint64 seconds) {
  if (value.is_object() || value.is_array()) {
    for (Json& inner : value) shift(inner, seconds);
    return;
  }
  const std::optional<QDateTime> at = dateTimeIn(value);
  if (!at) return;
  const QString original = QString::fromStdString(value.get<std::string>());
  // Written back in the offset and precision it came in.
  const QDateTime moved = at->addSecs(seconds).toOffsetFromUtc(at->offsetFromUtc());
  QString text = moved.toString(original.contains(u'.') ? Qt::ISODateWithMs : Qt::ISODate);
  // Makes sure a time that came with a "Z" also leaves with one.
  if (original.endsWith(u'Z') && !text.endsWith(u'Z'))
    text = moved.toUTC().toString(original.contains(u'.') ? Qt::ISODateWithMs : Qt::ISODate);
  value = text.toStdString();
}

}  // namespace

Json scenarioAsOf(Json scenario, const QDateTime& now) {
  const auto own = scenario.find("now");
  if (own == scenario.end()) return scenario;
  const std::optional<QDateTime> then = dateTimeIn(*own);
  if (!then) return scenario;
  // From a "now" of 12:00Z to 15:00Z is 10800 seconds, so a branch last seen at 11:55Z moves to
  // 14:55Z.
  shift(scenario, then->secsTo(now));
  return scenario;
}
