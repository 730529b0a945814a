#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <nlohmann/json.hpp>
#include <optional>

// What the fiscal documents screen reads from the monitor backend. Every record is built from
// whatever the reply holds: a missing or ill-typed key gives the field's default, never a
// refusal. Times are local.

// One branch the fiscal engine watches.
struct FiscalDocumentsBranch {
  QString branchId;
  QString branchName;
  QString cnpj;
  QString uf;
  bool enabled = false;
  bool hasCertificate = false;
  QString certificateStatus = QStringLiteral("missing");
  QString certificateMessage;
  std::optional<QString> ultNsu;
  std::optional<QString> maxNsu;
  std::optional<QString> lastStatusCode;
  std::optional<QString> lastStatusMessage;
  std::optional<QDateTime> lastDistributionAt;

  // Only such branches are consulted by the consult of every branch.
  bool ready() const;

  static FiscalDocumentsBranch fromJson(const nlohmann::ordered_json& object);
};

// The fiscal entry status of a document already written into the ERP.
inline constexpr QStringView kWrittenFiscalEntryStatus = u"written";

// One document row of a page.
struct FiscalDocumentItem {
  QString branchId;
  QString branchName;
  QString accessKey;
  QString documentType;
  // The code of the document's kind, its "modelo": 55 NF-e, 65 NFC-e, 57 CT-e.
  QString kindCode;
  QString manifestationStatus = QStringLiteral("pending");
  QString issuerName;
  QString issuerCnpj;
  QString recipientCnpj;
  QString series;
  QString number;
  std::optional<QDateTime> issuedAt;
  std::optional<double> totalValue;
  std::optional<QString> nsu;
  QString mainCfop;
  bool hasXml = false;
  QString fiscalEntryStatus = QStringLiteral("pending");
  std::optional<qint64> trelmoEntryId;
  std::optional<QDateTime> fiscalEntryUpdatedAt;

  // Branch and key: the same key under two branches is two rows.
  QString selectionKey() const;
  // "NF 1234 serie 1", "NF 1234", "NFe serie 2" or "NFe".
  QString displayNumber() const;
  bool isEventFile() const;
  bool canSendToFiscalEntry() const;
  bool isFiscalEntryWritten() const;
  bool isBonusCfop() const;
  // The total as money, "-" without one.
  QString valueLabel() const;

  static FiscalDocumentItem fromJson(const nlohmann::ordered_json& object);
};

// One item line of a document's details.
struct FiscalDocumentDetailItem {
  qint64 itemNumber = 0;
  QString productCode;
  QString ean;
  QString description;
  QString ncm;
  QString cfop;
  QString unit;
  std::optional<double> quantity;
  std::optional<double> unitValue;
  std::optional<double> totalValue;
  QString cst;
  std::optional<double> icmsValue;

  static FiscalDocumentDetailItem fromJson(const nlohmann::ordered_json& object);
};

// One document as its details request gives it.
struct FiscalDocumentDetails {
  QString branchName;
  QString accessKey;
  QString documentType;
  QString kindCode;
  QString manifestationStatus;
  QString fiscalEntryStatus;
  QString issuerName;
  QString issuerCnpj;
  QString recipientName;
  QString recipientCnpj;
  QString series;
  QString number;
  std::optional<QDateTime> issuedAt;
  std::optional<double> totalValue;
  std::optional<QString> protocol;
  std::optional<QString> nsu;
  QString mainCfop;
  bool hasXml = false;
  QList<FiscalDocumentDetailItem> items;

  // "Evento", "55 - NF-e", "65 - NFC-e", "57 - CT-e", "-" or the code itself.
  QString kindLabel() const;
  // The number and series, " - " and the issuer (the branch when the issuer has no name).
  QString displayNumber() const;

  static FiscalDocumentDetails fromJson(const nlohmann::ordered_json& object);
};

// The overview: the engine's state, the counters, the page of documents and the branches.
struct FiscalDocumentsOverview {
  bool engineOnline = false;
  QString engineMessage;
  qint64 branchesMissingCertificate = 0;
  qint64 documentsTotal = 0;
  qint64 documentsPendingManifestation = 0;
  qint64 documentsManifested = 0;
  qint64 documentsPage = 1;
  qint64 documentsPageSize = 50;
  qint64 documentsTotalFiltered = 0;
  bool documentsHasNextPage = false;
  std::optional<QDateTime> lastDistributionAt;
  QList<FiscalDocumentsBranch> branches;
  QList<FiscalDocumentItem> documents;

  // What is shown while no reply has been loaded.
  static FiscalDocumentsOverview offline(QString message, qint64 page, qint64 pageSize);
  static FiscalDocumentsOverview fromJson(const nlohmann::ordered_json& object);
};

// The reading rules the records share, exposed for their tests.
namespace fiscal_read {
// The text form of a number or text with a point as the decimal mark; none otherwise.
std::optional<double> decimal(const nlohmann::ordered_json& value);
// The text form read as an ISO date-time, in local time; none when it does not read.
std::optional<QDateTime> time(const nlohmann::ordered_json& value);
}  // namespace fiscal_read
