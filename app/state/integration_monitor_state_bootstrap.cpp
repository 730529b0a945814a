/*
 * Loads the stored settings and, if they hold a login, goes straight on to validate it; otherwise
 * it reports the missing login and opens the settings. After a wait the life guard is tested
 * before members are touched again, because the state may have ended meanwhile.
 */
#include "app/state/branches/branch_directory.h"
#include "app/state/branches/branch_merge.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/navigation/navigation.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/pending_cfop_rules_model.h"
#include "app/state/settings/settings_form.h"

// The start: the stored settings loaded, then the ERP login they hold validated.

using namespace Qt::StringLiterals;

QCoro::Task<> IntegrationMonitorState::bootstrapStoredSettings() {
  const auto guard = lifeGuard();
  // Before the first wait, so the first frame already shows it.
  if (guard)
    m_session->apply({.validating = true, .message = u"Carregando configuracao salva..."_s});
  co_await loadSettingsFromBackend();
  if (!guard) co_return;
  if (m_session->hasLocalTrelmoConfig()) {
    co_await validateTrelmoOnStartup();
    co_return;
  }
  m_session->apply(
      {.validated = false, .validating = false, .message = trelmoLoginMissingMessage()});
  m_navigation->showSettingsAutomatically();
}

QCoro::Task<> IntegrationMonitorState::validateTrelmoOnStartup() {
  const auto guard = lifeGuard();
  m_session->apply({.validating = true, .message = u"Conferindo conexao com o Trelmo..."_s});
  const TrelmoBootstrapResult result = co_await m_session->validateConnection();
  if (!guard) co_return;
  // An empty list in the answer leaves the stored branches as they are, even when the check
  // succeeds.
  if (!result.branches.isEmpty())
    m_branches->replace(mergeBranchTokens(result.branches, m_branches->branches(), *m_form, false));
  m_session->apply({.validated = result.ready(), .validating = false, .message = result.message});
  // After a failed check the settings open only if there is no branch to show; with stored
  // branches the message alone reports it.
  if (!result.ready() && m_branches->branches().isEmpty())
    m_navigation->showSettingsAutomatically();
  if (result.ready()) co_await m_cfopRules->load();
}
