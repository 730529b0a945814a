#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/records/health_state.h"

// The operational state of one branch as the monitor backend reports it: a value, read once.
struct BranchDiagnostic {
  QString branchId;
  QString branchName;
  HealthState status = HealthState::Stopped;
  QString summary;
  QStringList issues;
  // Local time of the last product register send, documents and prices send, fiscal entry run
  // and Brivex return check of the branch; none when never reported or unreadable.
  std::optional<QDateTime> lastSped0200At;
  std::optional<QDateTime> lastPricingAt;
  std::optional<QDateTime> lastFiscalEntryAt;
  std::optional<QDateTime> lastReturnCheckAt;

  bool operator==(const BranchDiagnostic&) const = default;

  // Never fails: a missing, null or oddly typed value gives the field's default.
  static BranchDiagnostic fromJson(const nlohmann::ordered_json& object);
};
