/*
 * Turns the form's current texts and switches, plus the branches handed in, into one JSON settings
 * document. The two ICMS rule texts are parsed before anything is built, because they are the only
 * inputs here that can end the call with a failure; a caller gets a whole document or none. The
 * branch list is written as the caller gives it, and the branch texts held by the form are not
 * read. The JSON type keeps insertion order, so moving an assignment changes the order of the keys
 * sent.
 */
#include "app/state/settings/settings_payload.h"

#include "app/helpers/json_read.h"
#include "app/state/session/trelmo_bootstrap_result.h"
#include "app/state/settings/icms_rules.h"
#include "app/state/settings/number_setting_defaults.h"
#include "app/state/settings/settings_document.h"
#include "app/state/settings/settings_form.h"

using Json = nlohmann::ordered_json;

namespace {

// A whole number from the trimmed field text, or the default.
qint64 fieldInt(const TextModel& field, qint64 fallback) {
  // Text that does not read as a number gives the fallback, so a bad number does not stop the
  // document.
  return json_read::parseWholeNumber(field.text()).value_or(fallback);
}

// The JSON type does not take a QString; toStdString() gives the UTF-8 bytes it expects.
Json asJsonText(const QString& text) {
  return text.toStdString();
}

}  // namespace

Json trelmoPayloadOf(const SettingsForm& form) {
  return trelmoPayload(form.trelmoUserText().text(), form.trelmoPasswordText().text());
}

Result<Json> settingsPayload(const SettingsForm& form, const QList<BranchConfig>& branches) {
  auto cfopRules = parseIcmsCfopRulesJson(form.icmsCfopRulesText().text());
  // The parser's failure is passed on unchanged. With both rule texts bad, the CFOP one is
  // reported, since it is read first.
  if (!cfopRules) return cfopRules.failure();
  auto cstCsosn = parseIcmsCstCsosnMappingsJson(form.icmsCstCsosnMappingsText().text());
  if (!cstCsosn) return cstCsosn.failure();

  Json pricing = Json::object();
  pricing["enabled"] = form.flag(SettingFlag::FiscalDocumentsEnabled);
  pricing["baseUrl"] = asJsonText(normalizePricingBaseUrl(form.pricingBaseUrlText().text()));
  pricing["intervalMinutes"] =
      fieldInt(form.pricingIntervalText(), number_setting::kPricingIntervalMinutes);
  pricing["priceCheckIntervalMinutes"] =
      fieldInt(form.pricingPriceCheckIntervalText(), number_setting::kPriceCheckIntervalMinutes);
  pricing["skipFiscalDocumentsWithoutAccessKey"] =
      form.flag(SettingFlag::SkipFiscalDocumentsWithoutAccessKey);
  pricing["applyReleasedProductPrices"] = form.flag(SettingFlag::ApplyReleasedProductPrices);
  pricing["requireProductPriceApproval"] = form.flag(SettingFlag::RequireProductPriceApproval);

  Json fiscalEntry = Json::object();
  fiscalEntry["enabled"] = form.flag(SettingFlag::FiscalEntryEnabled);
  fiscalEntry["automaticMode"] = form.flag(SettingFlag::FiscalEntryAutomaticMode);
  // This address is the built-in default; the address typed for pricing is used in the pricing
  // block alone.
  fiscalEntry["baseUrl"] = asJsonText(defaultBrivexBaseUrl());
  fiscalEntry["pageSize"] =
      fieldInt(form.fiscalEntryPageSizeText(), number_setting::kFiscalEntryPageSize);
  fiscalEntry["intervalMinutes"] =
      fieldInt(form.fiscalEntryIntervalText(), number_setting::kFiscalEntryIntervalMinutes);

  Json branchList = Json::array();
  for (const BranchConfig& branch : branches) branchList.push_back(branchSettingsJson(branch));

  Json document = Json::object();
  document["webhookUrl"] = asJsonText(form.webhookText().text().trimmed());
  document["pollingMinutes"] = fieldInt(form.pollingText(), number_setting::kPollingMinutes);
  document["send0200Time1"] = asJsonText(form.send0200Time1Text().text().trimmed());
  document["send0200Time2"] = asJsonText(form.send0200Time2Text().text().trimmed());
  // The parsed lists are sent, not the typed texts. Both results were checked above, so value()
  // has a list to move out.
  document["icmsCfopRules"] = std::move(cfopRules).value();
  document["icmsCstCsosnMappings"] = std::move(cstCsosn).value();
  document["pricing"] = std::move(pricing);
  // A braced list holding one key and value pair becomes an object with that single member, not an
  // array.
  document["fiscalDocuments"] =
      Json{{"storeInTrelmoManifestTables", form.flag(SettingFlag::StoreInTrelmoManifestTables)}};
  document["productReturns"] =
      Json{{"applyTaxCorrectionsToItems", form.flag(SettingFlag::ApplyTaxCorrectionsToItems)}};
  document["fiscalEntry"] = std::move(fiscalEntry);
  document["trelmo"] = trelmoPayloadOf(form);
  document["branches"] = std::move(branchList);
  return document;
}
