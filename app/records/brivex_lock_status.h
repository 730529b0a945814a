#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// The lock with which the backend reserves its Brivex queue for one routine at a time.
struct BrivexLockStatus {
  bool isActive = false;
  QString ownerName;
  std::optional<qint64> ownerProcessId;
  std::optional<QDateTime> acquiredAt;
  std::optional<QDateTime> lockedUntil;
  std::optional<QDateTime> heartbeatAt;
  QString message;

  // Never fails for an object: what is absent or unreadable stays empty or none.
  bool operator==(const BrivexLockStatus&) const = default;

  static BrivexLockStatus fromJson(const nlohmann::ordered_json& object);
};
