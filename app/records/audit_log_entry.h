#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

#include "app/helpers/result.h"

// One recorded change of a product, as the backend's audit log lists it: a value, read once.
struct AuditLogEntry {
  qint64 id = 0;
  // Local time; the start of the Unix epoch when the backend gave none or an unreadable one.
  QDateTime occurredAt;
  QString actionType;
  QString branchId;
  QString branchName;
  QString branchCnpj;
  QString productCode;
  QString productDescription;
  QString ean;
  QString ncm;
  QString barcode;
  QString fieldName;
  QString oldValue;
  QString newValue;
  nlohmann::ordered_json oldData = nlohmann::ordered_json::object();
  nlohmann::ordered_json newData = nlohmann::ordered_json::object();
  QString details;
  QString roundId;

  bool operator==(const AuditLogEntry&) const = default;

  // Fails when "id" is present but not an integer; any other value missing, null or oddly
  // typed gives the field's default.
  static Result<AuditLogEntry> fromJson(const nlohmann::ordered_json& object);
};

// What the entry's action is called: the three known action types, compared exactly, and
// "Alteracao registrada" for any other.
QString auditActionLabel(const AuditLogEntry& entry);

// A value of a recorded change as its pill reads: the label, ": " and the value, "-" standing for
// an empty value ("Antes: 18", "Depois: -").
QString auditValueText(const QString& label, const QString& value);
