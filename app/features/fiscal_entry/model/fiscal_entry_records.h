#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/helpers/result.h"

// What the fiscal entry screen reads from the monitor backend. Absent or null keys take the
// defaults below; other keys are ignored.

// One invoice of the entry queue.
struct FiscalEntryDocument {
  qint64 id = 0;
  QString branchId;
  QString branchName;
  QString companyCnpj;
  QString supplierCnpj;
  QString supplierName;
  QString accessKey;
  QString brivexStatus;
  QString workflowStatus;
  QString reason;
  QString mainCfop;
  QString series;
  QString number;
  // With the offset it was written with: the tile shows its date as written.
  std::optional<QDateTime> issueDate;
  std::optional<double> totalValue;
  qint64 attempts = 0;
  bool manualReleased = false;

  static FiscalEntryDocument fromJson(const nlohmann::ordered_json& object);
};

// A rule mapping a received CFOP of a branch to an entry CFOP, an ERP operation and a tax mode.
struct FiscalEntryOperationRule {
  qint64 id = 0;
  QString branchId;
  QString mainCfop;
  QString entryCfop;
  std::optional<qint64> trelmoOperationId;
  std::optional<qint64> trelmoOperationCode;
  QString operationDescription;
  QString taxRuleMode = QStringLiteral("xml");  // as sent; see normalizedTaxRuleMode
  QString productRuleSupplierDocuments;
  bool enabled = true;

  // Fails when "enabled" is neither a boolean nor null.
  static Result<FiscalEntryOperationRule> fromJson(const nlohmann::ordered_json& object);
};

// An active ERP operation of a branch, as the rule form offers it.
struct FiscalEntryOperationOption {
  QString branchId;
  qint64 id = 0;
  qint64 code = 0;
  QString description;
  QString type;

  static FiscalEntryOperationOption fromJson(const nlohmann::ordered_json& object);
};

struct FiscalEntrySummary {
  qint64 launchedToday = 0;

  static FiscalEntrySummary fromJson(const nlohmann::ordered_json& object);
};

// branchId + "|" + id: how the rule form names a chosen operation.
QString operationOptionKey(const FiscalEntryOperationOption& option);
