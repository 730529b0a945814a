#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// Product counts of one tax subject; each integer under exactly its own key, 0 when unreadable.
struct ProductTaxStatusCountsData {
  qint64 total = 0;
  qint64 correct = 0;
  qint64 pending = 0;
  qint64 received = 0;
  qint64 attention = 0;

  static ProductTaxStatusCountsData fromJson(const nlohmann::ordered_json& object);
  // The share with a return (applied, received or needing attention) in whole percent, halves
  // away from zero; 0 without a total.
  qint64 returnedPercent() const;
  bool operator==(const ProductTaxStatusCountsData&) const = default;
};

// One tax subject: its counts now and, when the backend kept one, at its first capture.
struct ProductTaxTopicDashboardData {
  QString key;
  QString label;
  ProductTaxStatusCountsData current;
  std::optional<ProductTaxStatusCountsData> initial;
  std::optional<QDateTime> initialCapturedAt;

  static ProductTaxTopicDashboardData fromJson(const nlohmann::ordered_json& object);
};

// The dashboard reply; never fails, elements that are no object are skipped.
struct ProductTaxDashboardData {
  QList<ProductTaxTopicDashboardData> topics;

  static ProductTaxDashboardData fromJson(const nlohmann::ordered_json& object);
};

// The three subjects the dashboard shows, always in this order, each the reply's last topic of
// its key or, when the reply lacks it (or there is no reply), a default with zero counts.
QList<ProductTaxTopicDashboardData> shownTaxTopics(
    const std::optional<ProductTaxDashboardData>& dashboard);

// The earliest first capture among `topics`, none when no topic has one.
std::optional<QDateTime> earliestTaxCapture(const QList<ProductTaxTopicDashboardData>& topics);
