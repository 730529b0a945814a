#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/features/settings/model/icms_rules.h"
#include "app/helpers/failure_text.h"
#include "app/helpers/json_read.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/settings/settings_document.h"
#include "app/platform/clock.h"
#include "app/platform/ui_port.h"
#include "app/services/preference_keys.h"
#include "app/services/preferences.h"
#include "app/services/secret_protector.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// A whole number from the trimmed field text, or the default.
qint64 fieldInt(const TextModel& field, qint64 fallback) {
  return json_read::parseWholeNumber(field.text()).value_or(fallback);
}

Json jsonText(const QString& text) {
  return text.toStdString();
}

const BranchConfig* findBranch(const QList<BranchConfig>& branches, const QString& id) {
  for (const BranchConfig& branch : branches)
    if (branch.id == id) return &branch;
  return nullptr;
}

}  // namespace

QCoro::Task<bool> IntegrationMonitorState::loadSettingsFromBackend() {
  const auto guard = lifeGuard();
  auto request = monitorRequest(m_context.urls, monitor_api::kSettingsCurrent);
  if (!request) co_return false;
  const auto response = co_await m_context.http.send(std::move(request).value());
  if (!guard || !response || response->status >= 400) co_return false;
  const auto document = json_read::decode(response->body);
  if (!document || !document->is_object()) co_return false;
  const auto loaded = readSettingsDocument(*document, m_context.clock.now());
  if (!loaded || !loaded->has_value()) co_return false;

  update(StateGroup::SettingsForm | StateGroup::Branches | StateGroup::Gate,
         [&] { applyLoadedSettings(**loaded); });

  co_await persistLocalSettings();
  if (!guard) co_return false;
  co_await loadFiscalDocumentCertificates();
  co_return true;
}

void IntegrationMonitorState::applyLoadedSettings(const LoadedSettings& loaded) {
  m_webhookController->setText(loaded.webhookUrl);
  m_pollingController->setText(loaded.pollingMinutes);
  m_send0200Time1Controller->setText(loaded.send0200Time1);
  m_send0200Time2Controller->setText(loaded.send0200Time2);
  if (loaded.icmsCfopRulesText) m_icmsCfopRulesController->setText(*loaded.icmsCfopRulesText);
  if (loaded.icmsCstCsosnMappingsText)
    m_icmsCstCsosnMappingsController->setText(*loaded.icmsCstCsosnMappingsText);
  if (const auto& pricing = loaded.pricing) {
    m_pricingEnabled = pricing->enabled;
    m_pricingBaseUrlController->setText(pricing->baseUrl);
    m_pricingIntervalController->setText(pricing->intervalMinutes);
    m_pricingPriceCheckIntervalController->setText(pricing->priceCheckIntervalMinutes);
    m_skipFiscalDocumentsWithoutAccessKey = pricing->skipFiscalDocumentsWithoutAccessKey;
    m_applyReleasedProductPrices = pricing->applyReleasedProductPrices;
    m_requireProductPriceApproval = pricing->requireProductPriceApproval;
  }
  m_storeInTrelmoManifestTables = loaded.storeInTrelmoManifestTables;
  m_applyTaxCorrectionsToItems = loaded.applyTaxCorrectionsToItems;
  if (const auto& entry = loaded.fiscalEntry) {
    m_fiscalEntryEnabled = entry->enabled;
    m_fiscalEntryAutomaticMode = entry->automaticMode;
    m_fiscalEntryPageSizeController->setText(entry->pageSize);
    m_fiscalEntryIntervalController->setText(entry->intervalMinutes);
  }
  if (const auto& login = loaded.trelmo) {
    m_trelmoUserController->setText(login->user);
    m_trelmoPasswordController->setText(login->password);
  }
  if (loaded.branches.isEmpty()) return;

  QList<BranchConfig> branches;
  branches.reserve(loaded.branches.size());
  for (const BranchConfig& fromBackend : loaded.branches) {
    const BranchConfig* current = findBranch(m_branches, fromBackend.id);
    if (!current) {
      branches.append(fromBackend);
      continue;
    }
    branches.append(fromBackend.copyWith([current](BranchConfig& branch) {
      branch.city = current->city;
      branch.lastSync = current->lastSync;
      branch.health = current->health;
      branch.pendingDocuments = current->pendingDocuments;
      branch.pendingDivergences = current->pendingDivergences;
    }));
  }
  m_branches = std::move(branches);
  syncControllers();
}

QCoro::Task<Result<void>> IntegrationMonitorState::persistLocalSettings() {
  // Read before the first wait: a later edit must not mix into this write.
  const QString user = m_trelmoUserController->text().trimmed();
  const QString password = m_trelmoPasswordController->text();
  Preferences& preferences = m_context.preferences;
  SecretProtector& protector = m_protector;
  // Protected first, so that the login goes to disk in one write. Without a usable protection
  // the password is left out, never written in clear text, and the rest is still written.
  const auto token = co_await protector.protect(password);
  QList<PreferenceChange> changes;
  for (const QString& key : prefkey::kLegacy) changes.append(PreferenceChange::remove(key));
  changes.append(PreferenceChange::setString(prefkey::kTrelmoUser, user));
  if (token) changes.append(PreferenceChange::setString(prefkey::kTrelmoPassword, *token));
  const Result<void> written = co_await preferences.write(std::move(changes));
  if (!token) co_return token.failure();
  co_return written;
}

QList<BranchConfig> IntegrationMonitorState::currentBranchSettingsFromControllers() const {
  QList<BranchConfig> branches;
  branches.reserve(m_branches.size());
  for (const BranchConfig& branch : m_branches) {
    BranchConfig copy = branch;
    for (std::size_t index = 0; index < kBranchFieldCount; ++index) {
      const auto field = BranchField(index);
      const TextModel* controller = m_branchControllers[index].value(branch.id);
      if (!controller) continue;
      const QString text = controller->text().trimmed();
      branchValue(copy, field) = field == BranchField::Uf ? text.toUpper() : text;
    }
    copy.enabled = m_branchEnabled.value(branch.id, branch.enabled);
    copy.defaultEntryOrigin = normalizeEntryOriginText(branch.defaultEntryOrigin);
    copy.testCnpj.clear();
    branches.append(std::move(copy));
  }
  return branches;
}

Result<Json> IntegrationMonitorState::settingsPayload(const QList<BranchConfig>& branches) const {
  auto cfopRules = parseIcmsCfopRulesJson(m_icmsCfopRulesController->text());
  if (!cfopRules) return cfopRules.failure();
  auto cstCsosn = parseIcmsCstCsosnMappingsJson(m_icmsCstCsosnMappingsController->text());
  if (!cstCsosn) return cstCsosn.failure();

  Json pricing = Json::object();
  pricing["enabled"] = m_pricingEnabled;
  pricing["baseUrl"] = jsonText(normalizePricingBaseUrl(m_pricingBaseUrlController->text()));
  pricing["intervalMinutes"] = fieldInt(*m_pricingIntervalController, 20);
  pricing["priceCheckIntervalMinutes"] = fieldInt(*m_pricingPriceCheckIntervalController, 5);
  pricing["skipFiscalDocumentsWithoutAccessKey"] = m_skipFiscalDocumentsWithoutAccessKey;
  pricing["applyReleasedProductPrices"] = m_applyReleasedProductPrices;
  pricing["requireProductPriceApproval"] = m_requireProductPriceApproval;

  Json fiscalEntry = Json::object();
  fiscalEntry["enabled"] = m_fiscalEntryEnabled;
  fiscalEntry["automaticMode"] = m_fiscalEntryAutomaticMode;
  fiscalEntry["baseUrl"] = jsonText(defaultBrivexBaseUrl());
  fiscalEntry["pageSize"] = fieldInt(*m_fiscalEntryPageSizeController, 100);
  fiscalEntry["intervalMinutes"] = fieldInt(*m_fiscalEntryIntervalController, 30);

  Json branchList = Json::array();
  for (const BranchConfig& branch : branches) branchList.push_back(branchSettingsJson(branch));

  Json document = Json::object();
  document["webhookUrl"] = jsonText(m_webhookController->text().trimmed());
  document["pollingMinutes"] = fieldInt(*m_pollingController, 5);
  document["send0200Time1"] = jsonText(m_send0200Time1Controller->text().trimmed());
  document["send0200Time2"] = jsonText(m_send0200Time2Controller->text().trimmed());
  document["icmsCfopRules"] = std::move(cfopRules).value();
  document["icmsCstCsosnMappings"] = std::move(cstCsosn).value();
  document["pricing"] = std::move(pricing);
  document["fiscalDocuments"] =
      Json{{"storeInTrelmoManifestTables", m_storeInTrelmoManifestTables}};
  document["productReturns"] = Json{{"applyTaxCorrectionsToItems", m_applyTaxCorrectionsToItems}};
  document["fiscalEntry"] = std::move(fiscalEntry);
  document["trelmo"] = trelmoPayload();
  document["branches"] = std::move(branchList);
  return document;
}

QCoro::Task<Result<TrelmoBootstrapResult>> IntegrationMonitorState::saveSettingsOnBackend(
    QList<BranchConfig> branches) {
  return sendSettingsDocument(monitor_api::kSettingsSave, std::move(branches));
}

QCoro::Task<Result<TrelmoBootstrapResult>> IntegrationMonitorState::sendSettingsDocument(
    Endpoint endpoint, QList<BranchConfig> branches) {
  const auto payload = settingsPayload(branches);
  if (!payload) co_return payload.failure();
  auto request = monitorRequest(m_context.urls, endpoint);
  if (!request) co_return request.failure();
  const auto response =
      co_await m_context.http.send(withJsonBody(std::move(request).value(), *payload));
  if (!response) co_return response.failure();
  co_return trelmoBootstrapResultFromResponse(*response);
}

QCoro::Task<> IntegrationMonitorState::saveSettings() {
  const auto guard = lifeGuard();
  if (!guard) co_return;
  QList<BranchConfig> branches = currentBranchSettingsFromControllers();

  if (m_trelmoUserController->text().trimmed().isEmpty() ||
      m_trelmoPasswordController->text().isEmpty()) {
    update(StateGroup::Gate | StateGroup::View, [this] {
      m_trelmoValidated = false;
      m_trelmoMessage = trelmoLoginMissingMessage();
      showSettingsAutomatically();
    });
    co_return;
  }
  if (!isValidClockTime(m_send0200Time1Controller->text()) ||
      !isValidClockTime(m_send0200Time2Controller->text())) {
    update(StateGroup::Gate | StateGroup::View, [this] {
      m_trelmoMessage = u"Informe os horarios de envio dos produtos no formato HH:mm."_s;
      showSettingsAutomatically();
    });
    co_return;
  }
  std::optional<Failure> icmsFailure;
  if (auto rules = parseIcmsCfopRulesJson(m_icmsCfopRulesController->text()); !rules)
    icmsFailure = rules.failure();
  else if (auto pairs = parseIcmsCstCsosnMappingsJson(m_icmsCstCsosnMappingsController->text());
           !pairs)
    icmsFailure = pairs.failure();
  if (icmsFailure) {
    update(StateGroup::Gate | StateGroup::View, [this] {
      m_trelmoMessage = u"Confira as regras fiscais do ICMS antes de salvar."_s;
      showSettingsAutomatically();
    });
    m_context.ui.toast(ToastKind::Error,
                       u"Regras fiscais do ICMS invalidas: "_s + icmsFailure->text());
    co_return;
  }

  update(StateGroup::Gate, [this] {
    m_validatingTrelmo = true;
    m_trelmoMessage = u"Conferindo Trelmo e preparando o banco de apoio do monitor..."_s;
  });
  const auto saved = co_await saveSettingsOnBackend(branches);
  if (!guard) co_return;
  if (!saved) {
    update(StateGroup::Gate | StateGroup::View, [&] {
      m_trelmoValidated = false;
      m_validatingTrelmo = false;
      m_trelmoMessage = formatConnectionError(saved.failure());
      showSettingsAutomatically();
    });
    co_return;
  }
  if (!saved->ready()) {
    update(StateGroup::Gate | StateGroup::View, [&] {
      m_trelmoValidated = false;
      m_validatingTrelmo = false;
      m_trelmoMessage = saved->message;
      showSettingsAutomatically();
    });
    co_return;
  }
  if (!saved->branches.isEmpty()) {
    const QList<BranchConfig> typed = branches;
    branches = mergeBranchTokens(saved->branches, typed, true);
  }

  co_await persistLocalSettings();
  if (!guard) co_return;
  update(StateGroup::Branches | StateGroup::Gate | StateGroup::View, [&] {
    m_branches = std::move(branches);
    syncControllers();
    m_trelmoValidated = true;
    m_validatingTrelmo = false;
    m_trelmoMessage = trelmoReadyMessage();
    m_currentView = MonitorView::Products;
  });
  scheduleNextBrivexReturnCheck(true);
  co_await loadCfopPendingRules();
  if (!guard) co_return;
  m_context.ui.toast(ToastKind::Success, u"Configuracoes salvas. Banco de apoio pronto."_s);
}

QList<BranchConfig> IntegrationMonitorState::mergeBranchTokens(
    const QList<BranchConfig>& backendBranches,
    const std::optional<QList<BranchConfig>>& localBranches, bool preserveLocalBranchData) const {
  const QList<BranchConfig>& locals = localBranches ? *localBranches : m_branches;
  const auto controllerText = [this](BranchField field,
                                     const QString& id) -> std::optional<QString> {
    if (const TextModel* controller = m_branchControllers[std::size_t(field)].value(id))
      return controller->text().trimmed();
    return std::nullopt;
  };
  static constexpr BranchField kPreservedByController[] = {
      BranchField::SquareMeters, BranchField::MunicipalCode, BranchField::TaxRegime,
      BranchField::SpedProfile,  BranchField::ActivityType,  BranchField::StateRegistration,
      BranchField::Street,       BranchField::Number,        BranchField::District};

  QList<BranchConfig> merged;
  merged.reserve(backendBranches.size());
  for (const BranchConfig& backend : backendBranches) {
    const BranchConfig* local = findBranch(locals, backend.id);
    const auto keyFor = [&](BranchField field) {
      if (auto typed = controllerText(field, backend.id)) return *typed;
      return local ? branchValue(*local, field) : branchValue(backend, field);
    };
    const QString token = keyFor(BranchField::Token);
    const QString testToken = keyFor(BranchField::TestToken);

    BranchConfig branch = backend;
    if (preserveLocalBranchData && local) {
      branch.name = local->name;
      branch.legalName = local->legalName;
      branch.tradeName = local->tradeName;
      branch.cnpj = local->cnpj;
      branch.city = local->city;
      branch.uf = local->uf;
      branch.municipalCode = local->municipalCode;
      branch.taxRegime = local->taxRegime;
      branch.spedProfile = local->spedProfile;
      branch.activityType = local->activityType;
      branch.stateRegistration = local->stateRegistration;
      branch.street = local->street;
      branch.number = local->number;
      branch.district = local->district;
      branch.defaultEntryOrigin = local->defaultEntryOrigin;
    }
    if (preserveLocalBranchData)
      for (const BranchField field : kPreservedByController)
        branchValue(branch, field) = keyFor(field);
    branch.tokenAlias = token;
    branch.testToken = testToken;
    branch.defaultEntryOrigin = local ? local->defaultEntryOrigin : backend.defaultEntryOrigin;
    branch.enabled = m_branchEnabled.value(backend.id, backend.enabled);
    branch.health =
        backend.enabled && token.trimmed().isEmpty() ? HealthState::Attention : backend.health;
    branch.testCnpj.clear();
    merged.append(std::move(branch));
  }
  return merged;
}

void IntegrationMonitorState::replaceBranchesFromBackend(
    const QList<BranchConfig>& backendBranches) {
  m_branches = mergeBranchTokens(backendBranches);
  syncControllers();
}
