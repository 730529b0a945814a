#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/helpers/result.h"
#include "app/records/branch_config.h"

// The settings document the monitor backend runs by, read into the values the central state
// applies and built back piece by piece. Pure functions.

// The Brivex integration API the settings fall back to.
const QString& defaultBrivexBaseUrl();

// Trimmed; empty or naming the retired pricing host gives the default base URL.
QString normalizePricingBaseUrl(const QString& text);

// Exactly "HH:MM" from 00:00 to 23:59 once trimmed.
bool isValidClockTime(const QString& text);

// The area as a JSON number, or null when empty or not a number. With a decimal comma, points
// are thousands marks ("1.234,5" is 1234.5).
nlohmann::ordered_json squareMetersValue(const QString& text);

// The branch objects of a backend list, each read with its position in the list (entries that
// are not objects are skipped but counted); a non-list gives none. Fails on a wrongly typed field.
Result<QList<BranchConfig>> readBranchList(const nlohmann::ordered_json& list,
                                           const QDateTime& now);

// One branch as the settings document writes it, keys in the backend's order.
nlohmann::ordered_json branchSettingsJson(const BranchConfig& branch);

// The document's values, read before anything is applied so that a bad value changes nothing.
// A section that is absent or not an object leaves its fields alone (none below).
struct LoadedSettings {
  struct Pricing {
    bool enabled = false;
    QString baseUrl;
    QString intervalMinutes;
    QString priceCheckIntervalMinutes;
    bool skipFiscalDocumentsWithoutAccessKey = false;
    bool applyReleasedProductPrices = false;
    bool requireProductPriceApproval = false;
  };
  struct FiscalEntry {
    bool enabled = false;
    bool automaticMode = false;
    QString pageSize;
    QString intervalMinutes;
  };
  struct TrelmoLogin {
    QString user;
    QString password;
  };

  QString webhookUrl;
  QString pollingMinutes;
  QString send0200Time1;
  QString send0200Time2;
  std::optional<QString> icmsCfopRulesText;         // only from a non-empty list
  std::optional<QString> icmsCstCsosnMappingsText;  // likewise
  std::optional<Pricing> pricing;
  bool storeInTrelmoManifestTables = false;
  bool applyTaxCorrectionsToItems = false;
  std::optional<FiscalEntry> fiscalEntry;
  std::optional<TrelmoLogin> trelmo;
  QList<BranchConfig> branches;
};

// None when the document is not configured (no ERP host, database and user, and no branch);
// a failure when a value has the wrong type.
Result<std::optional<LoadedSettings>> readSettingsDocument(const nlohmann::ordered_json& document,
                                                           const QDateTime& now);
