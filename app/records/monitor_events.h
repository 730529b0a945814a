#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/helpers/result.h"

// One exchange the monitor backend recorded with the ERP, its support database or Brivex: a
// value, read once. The newest comes first in the backend's lists.
struct CommunicationEvent {
  // Local time; the start of the Unix epoch when the backend gave none or an unreadable one.
  QDateTime occurredAt;
  QString system;
  QString direction;
  QString status;
  QString title;
  QString detail;
  QString branchId;
  QString branchName;
  std::optional<qint64> durationMs;

  // Only the status "success", in any letter case, counts as one.
  bool isSuccess() const;

  bool operator==(const CommunicationEvent&) const = default;

  // Fails when "id" or "durationMs" is present but not an integer; any other value missing,
  // null or oddly typed gives the field's default.
  static Result<CommunicationEvent> fromJson(const nlohmann::ordered_json& object);
};

// The local time of a backend's "occurredAt": an instant with "Z" or an offset is shown where
// the operator is; a missing or unreadable one reads as the start of the Unix epoch.
QDateTime occurredAtOf(const nlohmann::ordered_json& object);
