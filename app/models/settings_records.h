#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

// Read-only records the settings screens show, each built from one object of a backend reply.
// Building never fails: a missing or oddly typed value gives the field's default.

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

// A CFOP rule the backend found missing while applying Brivex returns.
struct CfopPendingRule {
  QString branchId;
  QString branchName;
  QString operation = QStringLiteral("V");
  QStringList csts;
  qint64 products = 0;
  qint64 returns = 0;
  QString reason;
  QStringList sampleProducts;

  static CfopPendingRule fromJson(const nlohmann::ordered_json& object);
};

// One product of an LC 224 preview.
struct Lc224ProductPreview {
  QString codProduto;
  QString description;
  QString ncmOriginal;
  QString ncmCanonical;
  bool applies = false;
  QString status;

  static Lc224ProductPreview fromJson(const nlohmann::ordered_json& object);
};
