/*
 * Reads the state of the Brivex lock from a JSON object, turning its three times into local time.
 * Each field is read on its own, so an absent owner or time does not stop the rest from being
 * filled.
 */
#include "app/models/brivex_lock_status.h"

#include "app/helpers/date_text.h"
#include "app/helpers/json_read.h"

namespace {

std::optional<QDateTime> localTime(const nlohmann::ordered_json& object, std::string_view key) {
  const auto text = json_read::asText(json_read::member(object, key));
  return text ? parseIsoToLocal(*text) : std::nullopt;
}

}  // namespace

BrivexLockStatus BrivexLockStatus::fromJson(const nlohmann::ordered_json& object) {
  BrivexLockStatus lock;
  const auto& active = json_read::member(object, "isActive");
  // The kind is tested first because get<bool>() throws on a non-boolean; 1 or "true" therefore
  // reads as not active.
  lock.isActive = active.is_boolean() && active.get<bool>();
  lock.ownerName = json_read::asText(json_read::member(object, "ownerName")).value_or(QString());
  lock.ownerProcessId = json_read::readNullableInt(json_read::member(object, "ownerProcessId"));
  lock.acquiredAt = localTime(object, "acquiredAt");
  lock.lockedUntil = localTime(object, "lockedUntil");
  lock.heartbeatAt = localTime(object, "heartbeatAt");
  lock.message = json_read::asText(json_read::member(object, "message")).value_or(QString());
  return lock;
}
