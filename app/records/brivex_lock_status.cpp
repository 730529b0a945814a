/*
 * Reads the lock's state from JSON, keeping absent times and an absent process id apart from real
 * values.
 */
#include "app/records/brivex_lock_status.h"

#include "app/helpers/json_read.h"

BrivexLockStatus BrivexLockStatus::fromJson(const nlohmann::ordered_json& object) {
  BrivexLockStatus lock;
  const auto& active = json_read::member(object, "isActive");
  // Only a JSON true counts: the text "true" or the number 1 reads as not active. The type check
  // comes first because get<bool> throws on another type.
  lock.isActive = active.is_boolean() && active.get<bool>();
  lock.ownerName = json_read::asText(json_read::member(object, "ownerName")).value_or(QString());
  lock.ownerProcessId = json_read::readNullableInt(json_read::member(object, "ownerProcessId"));
  lock.acquiredAt = json_read::localDateTime(object, "acquiredAt");
  lock.lockedUntil = json_read::localDateTime(object, "lockedUntil");
  lock.heartbeatAt = json_read::localDateTime(object, "heartbeatAt");
  lock.message = json_read::asText(json_read::member(object, "message")).value_or(QString());
  return lock;
}
