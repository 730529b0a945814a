#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <nlohmann/json.hpp>
#include <optional>

// How a released price was applied: it waits for the operator, went to the ERP by itself, or
// the operator approved it. Any other status is shown as applied.
inline constexpr QStringView kPricingAwaitingReview = u"awaiting_review";
inline constexpr QStringView kPricingAppliedAutomatic = u"applied_automatic";
inline constexpr QStringView kPricingApprovedManual = u"approved_manual";

// One price `Brivex` released for one product in one destination branch. Read leniently: a
// missing field gives its empty value, never a refusal, so one odd element costs one cell.
struct PricingPriceReturn {
  qint64 id = 0;
  QString branchName;
  QString productCode;
  QString productDescription;
  QString barcode;
  QString groupId;
  QString groupDescription;
  QString subgroupId;
  QString subgroupDescription;
  double previousPrice = 0;
  double releasedPrice = 0;
  QString status;
  std::optional<QDateTime> returnedAt;  // as the backend wrote it (UTC when it named a zone)

  // Only such prices can be ticked and approved.
  bool awaitingReview() const { return status == kPricingAwaitingReview; }

  static PricingPriceReturn fromJson(const nlohmann::ordered_json& object);
  bool operator==(const PricingPriceReturn&) const = default;
};

// The three status counters over the prices listed.
struct PricingCounts {
  int awaitingReview = 0;
  int appliedAutomatic = 0;
  int approvedManual = 0;
  bool operator==(const PricingCounts&) const = default;

  static PricingCounts of(const QList<PricingPriceReturn>& items);
};
