#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// Built from one object of the backend's certificate list; never fails: a missing or oddly
// typed value gives the field's default.
// The A1 certificate state of one branch.
struct FiscalDocumentCertificateStatus {
  QString branchId;
  bool hasCertificate = false;
  QString status = QStringLiteral("missing");  // "ready", "expired", "cnpj_mismatch", "missing"
  QString message;                             // untrimmed, as the backend wrote it
  std::optional<QDateTime> validTo;            // local time

  static FiscalDocumentCertificateStatus fromJson(const nlohmann::ordered_json& object);
  // The value's text form trimmed; none for null or a blank text.
  static std::optional<QString> nullableText(const nlohmann::ordered_json& value);
};
