#pragma once

#include <QString>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/records/audit_log_entry.h"

// Words for the product history: how audit entries of the product register read.

// The display label of a register field; unknown names keep their case with "_" as spaces.
QString productFieldLabel(const QString& fieldName);

// Whether the entry links the product to another tax classification.
bool isTaxAudit(const AuditLogEntry& entry);

// A tax code with its description, each trimmed; "Sem tributacao anterior" when both are empty.
QString taxDisplayForAudit(const QString& code, const QString& description);

// The first value under `keys` whose text form is not blank, trimmed; else the empty text.
QString auditJsonText(const nlohmann::ordered_json& data,
                      std::initializer_list<std::string_view> keys);

// Whether the backend created a new tax classification for the link ("createdRule").
bool auditJsonBool(const nlohmann::ordered_json& data);

// The tax subject of a tax entry: "ICMS", "PIS/COFINS", "IBS/CBS" or "Tributacao".
QString taxAuditLabel(const AuditLogEntry& entry);

// The old and new values of an entry as the compact change row shows them ("-" when empty).
struct CompactAuditChange {
  QString label;
  QString before;
  QString after;

  QString text() const;
  QString toolTip() const;
};
CompactAuditChange compactAuditChange(const AuditLogEntry& entry);
