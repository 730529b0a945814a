#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>

// What the SPED service's replies are read into. Readers never fail: a missing key or a value
// of another kind gives the field's default.

// A list's elements that are not null, as text forms, in order; anything else gives none.
QStringList jsonStringList(const nlohmann::ordered_json& value);

// A critique's severity stops the export only when it is "error" or "erro", in any case.
bool isBlockingCritiqueSeverity(const QString& severity);

// One company root offered by the service: its CNPJ root and what the selector shows.
struct SpedCompanyRoot {
  QString cnpjRoot;
  QString label;

  static SpedCompanyRoot fromJson(const nlohmann::ordered_json& object);
};

// One finding of the service's validation of a block.
struct SpedCritique {
  QString id;
  QString severity = QStringLiteral("info");
  QString message;
  QString howToFix;

  bool isBlocking() const { return isBlockingCritiqueSeverity(severity); }
  static SpedCritique fromJson(const nlohmann::ordered_json& object);
};

// One field of a record: editable unless the service says false in so many words, overridden
// only on a JSON true.
struct SpedRecordField {
  QString name;
  QString label;
  QString originalValue;
  QString value;
  bool editable = true;
  bool isOverridden = false;

  static SpedRecordField fromJson(const nlohmann::ordered_json& object);
};

// One line of a block's file, as the record pages carry it.
struct SpedRecord {
  QString code;
  QString name;
  QString purpose;
  QList<SpedRecordField> fields;
  std::optional<QString> documentKey;
  std::optional<QString> itemCode;

  // Code, document key and item code joined by "|": tells the records of one page apart.
  QString identityKey() const;
  // "Doc ..." and "Item ..." joined by " / "; none when the record has neither.
  std::optional<QString> displayKey() const;
  // The first field of exactly that name; none when there is none.
  const SpedRecordField* fieldByName(const QString& name) const;
  static SpedRecord fromJson(const nlohmann::ordered_json& object);
};

// One block of the module's file with its critiques; its records come by pages.
struct SpedBlock {
  QString code;
  QString name;
  QString description;
  QString frequency;
  QList<SpedRecord> records;
  QList<SpedCritique> critiques;
  std::optional<qint64> recordCount;

  qint64 effectiveRecordCount() const;
  int blockingCritiques() const;
  bool isValid() const { return blockingCritiques() == 0; }
  bool needsIcmsApuracaoGuide() const;
  static SpedBlock fromJson(const nlohmann::ordered_json& object);
};

// The service's daily snapshot of one module for one company root.
struct SpedConsolidation {
  qint64 totalBlocks = 0;
  qint64 validBlocks = 0;
  qint64 critiqueBlocks = 0;
  qint64 totalCritiques = 0;
  QString status;
  std::optional<QDate> fiscalDate;          // the date as written, whatever its offset
  std::optional<QDateTime> consolidatedAt;  // local time

  // Status "valid" in any case and not one critique left.
  bool isValidForExport() const;
  static SpedConsolidation fromJson(const nlohmann::ordered_json& object);
};

// One call of the service's health endpoint.
struct SpedHeartbeat {
  bool online = false;
  QString service;
  std::optional<QDateTime> generatedAt;  // local time
  std::chrono::milliseconds latency{0};
  std::optional<QString> message;  // why it is not online

  static SpedHeartbeat fromJson(const nlohmann::ordered_json& object,
                                std::chrono::milliseconds latency);
  static SpedHeartbeat offline(QString message);
};

// One page of a block's records; the page size is always 10 on this side.
struct SpedRecordPage {
  QList<SpedRecord> records;
  qint64 page = 1;
  qint64 totalRecords = 0;

  static SpedRecordPage fromJson(const nlohmann::ordered_json& object);
};
