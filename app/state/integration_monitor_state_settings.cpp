#include "app/api/failure_texts/failure_text.h"
#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/api/monitor_api_config.h"
#include "app/api/service_call.h"
#include "app/helpers/json_read.h"
#include "app/platform/clock.h"
#include "app/platform/ui_port.h"
#include "app/services/preference_keys.h"
#include "app/services/preferences.h"
#include "app/services/secret_protector.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/branches/branch_merge.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/navigation/navigation.h"
#include "app/state/session/erp_requests.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/certificates_card_model.h"
#include "app/state/settings/icms_rules.h"
#include "app/state/settings/pending_cfop_rules_model.h"
#include "app/state/settings/settings_document.h"
#include "app/state/settings/settings_form.h"
#include "app/state/settings/settings_payload.h"

// The settings document: loaded into the form at start, saved from it on demand, and the local
// copy of the ERP login kept in the preferences.

using namespace Qt::StringLiterals;

QCoro::Task<bool> IntegrationMonitorState::loadSettingsFromBackend() {
  const auto guard = lifeGuard();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kSettingsCurrent);
  if (!guard || !response || response->status >= 400) co_return false;
  const auto document = json_read::decode(response->body);
  if (!document || !document->is_object()) co_return false;
  const auto loaded = readSettingsDocument(*document, m_context.clock.now());
  if (!loaded || !loaded->has_value()) co_return false;

  m_form->applyLoaded(**loaded);
  if (!(*loaded)->branches.isEmpty())
    m_branches->replace(withMonitorFacts((*loaded)->branches, m_branches->branches()));

  co_await persistLocalSettings();
  if (!guard) co_return false;
  co_await m_certificates->load();
  co_return true;
}

QCoro::Task<Result<void>> IntegrationMonitorState::persistLocalSettings() {
  // Read before the first wait: a later edit must not mix into this write.
  const QString user = m_form->trelmoUserText().text().trimmed();
  const QString password = m_form->trelmoPasswordText().text();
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

void IntegrationMonitorState::warnLoginNotKept() {
  // The backend took the login; only this machine cannot hold it for the next start.
  m_context.ui.toast(
      ToastKind::Warning,
      u"Nao foi possivel guardar o login do Trelmo neste computador: informe-o de novo ao abrir o monitor."_s);
}

QCoro::Task<> IntegrationMonitorState::saveSettings() {
  const auto guard = lifeGuard();
  if (!guard) co_return;
  QList<BranchConfig> branches = m_form->branchesAsEdited(m_branches->branches());
  // What is typed from here on is not in this save and stays unsaved.
  const quint64 sentEdits = m_form->branchEditMark();
  // Every way the save stops short: the reason shown, the settings opened.
  const auto stop = [this](ErpSession::Change change) {
    m_session->apply(std::move(change));
    m_navigation->showSettingsAutomatically();
  };

  if (m_form->trelmoUserText().text().trimmed().isEmpty() ||
      m_form->trelmoPasswordText().text().isEmpty()) {
    stop({.validated = false, .message = trelmoLoginMissingMessage()});
    co_return;
  }
  if (!isValidClockTime(m_form->send0200Time1Text().text()) ||
      !isValidClockTime(m_form->send0200Time2Text().text())) {
    stop({.message = u"Informe os horarios de envio dos produtos no formato HH:mm."_s});
    co_return;
  }
  std::optional<Failure> icmsFailure;
  if (auto rules = parseIcmsCfopRulesJson(m_form->icmsCfopRulesText().text()); !rules)
    icmsFailure = rules.failure();
  else if (auto pairs = parseIcmsCstCsosnMappingsJson(m_form->icmsCstCsosnMappingsText().text());
           !pairs)
    icmsFailure = pairs.failure();
  if (icmsFailure) {
    stop({.message = u"Confira as regras fiscais do ICMS antes de salvar."_s});
    m_context.ui.toast(ToastKind::Error,
                       u"Regras fiscais do ICMS invalidas: "_s + failureText(*icmsFailure));
    co_return;
  }

  m_session->apply({.validating = true,
                    .message = u"Conferindo Trelmo e preparando o banco de apoio do monitor..."_s});
  const auto saved = co_await sendSettingsDocument(m_context, monitor_api::kSettingsSave,
                                                   settingsPayload(*m_form, branches));
  if (!guard) co_return;
  if (!saved) {
    stop({.validated = false,
          .validating = false,
          .message = formatConnectionError(saved.failure())});
    co_return;
  }
  if (!saved->ready()) {
    stop({.validated = false, .validating = false, .message = saved->message});
    co_return;
  }
  if (!saved->branches.isEmpty())
    branches = mergeBranchTokens(saved->branches, branches, *m_form, true);

  const bool loginKept = (co_await persistLocalSettings()).ok();
  if (!guard) co_return;
  m_form->markBranchEditsSaved(sentEdits);
  m_branches->replace(std::move(branches));
  m_session->apply({.validated = true, .validating = false, .message = trelmoReadyMessage()});
  m_navigation->selectView(MonitorView::Products);
  m_activity->scheduleNextReturnCheck(true);
  co_await m_cfopRules->load();
  if (!guard) co_return;
  m_context.ui.toast(ToastKind::Success, u"Configuracoes salvas. Banco de apoio pronto."_s);
  if (!loginKept) warnLoginNotKept();
  // The certificates the backend holds now: a start with the backend down never read them.
  co_await m_certificates->load();
}
