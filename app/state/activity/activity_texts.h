#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/records/brivex_lock_status.h"

// The texts of the top-bar activity, built from the backend's activity and lock replies. Pure:
// the same reply (and, for the lock, the same "now") always gives the same text.
namespace activity_texts {

using Json = nlohmann::ordered_json;

// The outcome title of a finished Brivex routine from its "status" word.
QString finishedTitle(const std::optional<QString>& status);

// The message of a running or finished routine: its counters when it counted anything, else the
// items received, else its own message.
QString formatProgress(const Json& reply);

// Current product, items received, products analysed with their outcome, and the modules.
QString formatReturnApplicationSummary(const Json& reply, qint64 returnedItems);

QString formatCurrentProductProgress(const Json& reply, qint64 productsTotal);

QString formatReturnProgressModules(const Json& modules);

// What the activity says while another routine holds the Brivex queue.
QString formatLockActivity(const BrivexLockStatus& lock, const QDateTime& now);

// The countdown pill's main line without an activity: "mm:ss", or "hh:mm:ss" from one hour on.
QString formatCountdown(std::chrono::milliseconds remaining);

// How long the shown activity has run: "ha 59s", "ha 1min 01s", "ha 1h 01min".
QString formatActivityElapsed(std::chrono::milliseconds elapsed);

}  // namespace activity_texts
