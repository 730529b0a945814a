#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/api/http_types.h"
#include "app/api/url_building.h"
#include "app/features/products/model/product_integration.h"
#include "app/helpers/result.h"
#include "app/records/audit_log_entry.h"

// How one tax subject of a product stands with Brivex.
struct ProductReturnTopic {
  QString label;
  QString status = QStringLiteral("no_return");
  QString message;
  std::optional<QDateTime> receivedAt;  // local time
  QStringList details;

  bool operator==(const ProductReturnTopic&) const = default;

  // Lenient: any missing or null field takes its default.
  static ProductReturnTopic fromJson(const nlohmann::ordered_json& object);
};

// A product's recorded changes and its subjects' standing; both empty for no history.
struct ProductHistoryData {
  QList<AuditLogEntry> entries;
  QList<ProductReturnTopic> topics;

  // Whether a subject is still being received, which keeps the history refreshing.
  bool anyTopicReceived() const;
};

// Both history requests share this query; the activity period only narrows it when set.
Query productHistoryQuery(const ProductIntegration& product, const QString& activityPeriod);

// The history from the audit and topics replies: a refusal of either fails with the refused
// bodies (audit first) on separate lines; no answer, a body that is no JSON or an unreadable
// audit entry fails too. A body that is no list gives no elements, non-objects are skipped.
Result<ProductHistoryData> productHistoryFromReplies(const Result<HttpResponse>& audit,
                                                     const Result<HttpResponse>& topics);
