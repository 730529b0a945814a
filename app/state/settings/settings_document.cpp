/*
 * Translates between the settings JSON and typed values, without touching the state itself.
 * Reading goes through readSettingsDocument, which takes the branches first, decides whether the
 * document counts as configured, then fills a LoadedSettings section by section and stops at the
 * first failure. SettingsForm::applyLoaded later writes that result into the fields. In the other
 * direction branchSettingsJson builds one branch object, with squareMetersValue and
 * trimmedTextOrNull turning unusable or blank texts into null.
 */
#include "app/state/settings/settings_document.h"

#include <QRegularExpression>
#include <cmath>

#include "app/build_config.h"
#include "app/helpers/json_read.h"
#include "app/state/settings/icms_rules.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using json_read::member;

namespace {

// A blank text becomes JSON null, not an empty string.
Json trimmedTextOrNull(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return nullptr;
  return trimmed.toStdString();
}

// A present, non-null value's text form; the default otherwise.
QString textOr(const Json& object, std::string_view key, const QString& fallback) {
  return json_read::asText(member(object, key)).value_or(fallback);
}

// Only the switches can make this fail; the remaining values are read as text with a fallback.
// Each wire key is paired with the address of the field it fills, so a new switch needs just one
// more pair.
Result<LoadedSettings::Pricing> readPricing(const Json& object) {
  LoadedSettings::Pricing pricing;
  for (auto [key, flag] :
       {std::pair{"enabled", &pricing.enabled},
        {"skipFiscalDocumentsWithoutAccessKey", &pricing.skipFiscalDocumentsWithoutAccessKey},
        {"applyReleasedProductPrices", &pricing.applyReleasedProductPrices},
        {"requireProductPriceApproval", &pricing.requireProductPriceApproval}}) {
    const auto value = json_read::boolOrAbsent(object, key);
    if (!value) return value.failure();
    *flag = *value;
  }
  pricing.baseUrl = normalizePricingBaseUrl(textOr(object, "baseUrl", defaultBrivexBaseUrl()));
  // The fallbacks here equal the number_setting constants the form starts with, so a change
  // belongs in both places.
  pricing.intervalMinutes = textOr(object, "intervalMinutes", u"20"_s);
  pricing.priceCheckIntervalMinutes = textOr(object, "priceCheckIntervalMinutes", u"5"_s);
  return pricing;
}

Result<LoadedSettings::FiscalEntry> readFiscalEntry(const Json& object) {
  LoadedSettings::FiscalEntry entry;
  for (auto [key, flag] :
       {std::pair{"enabled", &entry.enabled}, {"automaticMode", &entry.automaticMode}}) {
    const auto value = json_read::boolOrAbsent(object, key);
    if (!value) return value.failure();
    *flag = *value;
  }
  entry.pageSize = textOr(object, "pageSize", u"100"_s);
  entry.intervalMinutes = textOr(object, "intervalMinutes", u"30"_s);
  return entry;
}

// A flag of a one-flag section; false when the section is not an object.
Result<bool> sectionFlag(const Json& document, std::string_view section, std::string_view key) {
  const Json& object = member(document, section);
  if (!object.is_object()) return false;
  return json_read::boolOrAbsent(object, key);
}

// None for an empty list lets applyLoaded keep the editor's current text instead of replacing it
// with an empty set of rules.
std::optional<QString> nonEmptyListText(const Json& value, QString (*write)(const Json&)) {
  if (!value.is_array() || value.empty()) return std::nullopt;
  return write(value);
}

}  // namespace

const QString& defaultBrivexBaseUrl() {
  static const QString url = QStringLiteral(TOLVARA_BRIVEX_DEFAULT_BASE_URL);
  return url;
}

QString normalizePricingBaseUrl(const QString& text) {
  static const QString retiredHost = QStringLiteral(TOLVARA_BRIVEX_RETIRED_HOST);
  const QString trimmed = text.trimmed();
  // The host is looked for anywhere in the text, so an address with a scheme, port or path around
  // it is replaced as well.
  if (trimmed.isEmpty() || trimmed.contains(retiredHost)) return defaultBrivexBaseUrl();
  return trimmed;
}

bool isValidClockTime(const QString& text) {
  // Both parts need two digits: "08:00" and "23:59" match, "8:00" and "24:00" do not.
  static const QRegularExpression clock(u"^([01]\\d|2[0-3]):([0-5]\\d)$"_s);
  return clock.match(text.trimmed()).hasMatch();
}

Json squareMetersValue(const QString& text) {
  QString number = text.trimmed();
  // Points go only when a comma is present; "1.234" alone therefore stays 1.234 and does not
  // become 1234.
  if (number.contains(u',')) number.remove(u'.');
  number.replace(u',', u'.');
  static const QRegularExpression decimal(u"^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"_s);
  if (!decimal.match(number).hasMatch()) return nullptr;
  bool ok = false;
  const double value = number.toDouble(&ok);
  // "1e999" passes the pattern but does not fit a double, and JSON has no way to write infinity.
  if (!ok || !std::isfinite(value)) return nullptr;
  return value;
}

Result<QList<BranchConfig>> readBranchList(const Json& list, const QDateTime& now) {
  QList<BranchConfig> branches;
  if (!list.is_array()) return branches;
  int position = 0;
  for (const Json& entry : list) {
    if (entry.is_object()) {
      auto branch = BranchConfig::fromJson(entry, position, now);
      // One unreadable branch fails the whole list, so no partial list is ever returned.
      if (!branch) return branch.failure();
      branches.append(std::move(branch).value());
    }
    // Counted outside the object test: in a list of object, number, object the branches get
    // positions 0 and 2.
    ++position;
  }
  return branches;
}

Json branchSettingsJson(const BranchConfig& branch) {
  Json object = Json::object();
  object["branchId"] = branch.id.toStdString();
  object["branchName"] = branch.name.toStdString();
  object["cnpj"] = branch.cnpj.toStdString();
  object["uf"] = branch.uf.toStdString();
  object["tokenAlias"] = branch.tokenAlias.toStdString();
  object["enabled"] = branch.enabled;
  // The environment and the empty test CNPJ are fixed values, whatever the branch holds, while the
  // test token is passed on untrimmed.
  object["environment"] = "producao";
  object["testCnpj"] = "";
  object["testToken"] = branch.testToken.toStdString();
  object["squareMeters"] = squareMetersValue(branch.squareMeters);
  object["codMunicipio"] = trimmedTextOrNull(branch.municipalCode);
  object["regimeTributario"] = trimmedTextOrNull(branch.taxRegime);
  object["perfil"] = trimmedTextOrNull(branch.spedProfile);
  object["tipoAtividade"] = trimmedTextOrNull(branch.activityType);
  object["inscricaoEstadual"] = trimmedTextOrNull(branch.stateRegistration);
  object["logradouro"] = trimmedTextOrNull(branch.street);
  object["numero"] = trimmedTextOrNull(branch.number);
  object["bairro"] = trimmedTextOrNull(branch.district);
  object["defaultEntryOrigin"] = normalizeEntryOriginText(branch.defaultEntryOrigin).toStdString();
  return object;
}

// The result has three outcomes: a failure, success without a value for an unconfigured document,
// and the loaded values. Callers must test both the Result and the optional inside it.
Result<std::optional<LoadedSettings>> readSettingsDocument(const Json& document,
                                                           const QDateTime& now) {
  LoadedSettings loaded;
  auto branches = readBranchList(member(document, "branches"), now);
  if (!branches) return branches.failure();
  loaded.branches = std::move(branches).value();

  const Json& trelmo = member(document, "trelmo");
  // Blank text counts as missing, so a host of only spaces does not make the document configured.
  const auto filled = [&trelmo](std::string_view key) {
    return !json_read::asText(member(trelmo, key)).value_or(QString()).trimmed().isEmpty();
  };
  const bool configured =
      trelmo.is_object() && filled("host") && filled("database") && filled("user");
  // One branch is enough to go on without a login, and a complete login is enough without
  // branches. The password plays no part in this decision.
  if (!configured && loaded.branches.isEmpty()) return std::optional<LoadedSettings>();

  loaded.webhookUrl = textOr(document, "webhookUrl", QString());
  // The fallbacks for the interval and the two times match what SettingsForm::createTexts puts in
  // the fields.
  loaded.pollingMinutes = textOr(document, "pollingMinutes", u"5"_s);
  loaded.send0200Time1 = textOr(document, "send0200Time1", u"08:00"_s);
  loaded.send0200Time2 = textOr(document, "send0200Time2", u"18:00"_s);
  loaded.icmsCfopRulesText =
      nonEmptyListText(member(document, "icmsCfopRules"), &icmsCfopRulesToJsonText);
  loaded.icmsCstCsosnMappingsText =
      nonEmptyListText(member(document, "icmsCstCsosnMappings"), &icmsCstCsosnMappingsToJsonText);
  // A section that is not an object leaves the optional empty, and applyLoaded then skips those
  // fields.
  if (const Json& pricing = member(document, "pricing"); pricing.is_object()) {
    auto read = readPricing(pricing);
    if (!read) return read.failure();
    loaded.pricing = std::move(read).value();
  }
  const auto store = sectionFlag(document, "fiscalDocuments", "storeInTrelmoManifestTables");
  if (!store) return store.failure();
  loaded.storeInTrelmoManifestTables = *store;
  const auto corrections = sectionFlag(document, "productReturns", "applyTaxCorrectionsToItems");
  if (!corrections) return corrections.failure();
  loaded.applyTaxCorrectionsToItems = *corrections;
  if (const Json& entry = member(document, "fiscalEntry"); entry.is_object()) {
    auto read = readFiscalEntry(entry);
    if (!read) return read.failure();
    loaded.fiscalEntry = std::move(read).value();
  }
  if (trelmo.is_object())
    loaded.trelmo = LoadedSettings::TrelmoLogin{textOr(trelmo, "user", QString()),
                                                textOr(trelmo, "password", QString())};
  return std::optional(std::move(loaded));
}
