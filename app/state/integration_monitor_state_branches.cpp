#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/platform/ui_port.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/branches/branch_merge.h"
#include "app/state/integration_monitor_state.h"
#include "app/state/navigation/navigation.h"
#include "app/state/session/erp_requests.h"
#include "app/state/session/erp_session.h"
#include "app/state/settings/pending_cfop_rules_model.h"
#include "app/state/settings/settings_form.h"
#include "app/state/settings/settings_payload.h"

// The settings screen's branch operations and the monitor-data refresh of the screens.

using namespace Qt::StringLiterals;

QCoro::Task<> IntegrationMonitorState::refreshBranchesFromTrelmo() {
  const auto guard = lifeGuard();
  if (!guard) co_return;
  if (!m_session->hasLocalTrelmoConfig()) {
    m_session->reportLoginMissing();
    m_navigation->showSettingsAutomatically();
    co_return;
  }
  QList<BranchConfig> settings = m_form->branchesAsEdited(m_branches->branches());
  // No check of the busy flag: the settings screen disables the action while it is set.
  m_session->apply({.message = u"Atualizando os dados das filiais..."_s});
  m_branches->setRefreshing(true);

  // Every way the refresh can end short: the reason shown, the settings opened.
  const auto stop = [this](QString reason) {
    m_branches->setRefreshing(false);
    m_session->apply({.validated = false, .message = std::move(reason)});
    m_navigation->showSettingsAutomatically();
  };
  const auto result = co_await sendSettingsDocument(m_context, monitor_api::kBranchesRefresh,
                                                    settingsPayload(*m_form, settings));
  if (!guard) co_return;
  if (!result) {
    stop(formatConnectionError(result.failure()));
    co_return;
  }
  if (!result->ready()) {
    stop(result->message);
    co_return;
  }
  // The ERP's branch data wins; the keys, switches and entry origins stay as edited.
  if (!result->branches.isEmpty())
    m_branches->replace(mergeBranchTokens(result->branches, settings, *m_form, false));

  // The backend's answer stands whether or not this machine can keep the login, as for a save.
  const bool loginKept = (co_await persistLocalSettings()).ok();
  if (!guard) co_return;
  m_branches->setRefreshing(false);
  m_session->apply({.validated = true,
                    .message = QString::number(m_branches->branches().size()) +
                               u" filiais atualizadas com os dados do Trelmo."_s});
  m_context.ui.toast(ToastKind::Success, u"Dados das filiais atualizados."_s);
  if (!loginKept) warnLoginNotKept();
}

QCoro::Task<Result<void>> IntegrationMonitorState::refreshMonitorData() {
  const auto guard = lifeGuard();
  if (!guard) co_return Result<void>();
  if (!m_session->hasLocalTrelmoConfig()) {
    m_session->reportLoginMissing();
    m_navigation->showSettingsAutomatically();
    co_return Failure::exception(trelmoLoginMissingMessage());
  }
  const TrelmoBootstrapResult result = co_await m_session->validateConnection();
  if (!guard) co_return Result<void>();
  if (!result.ready()) {
    m_session->apply({.validated = false, .message = result.message});
    m_navigation->showSettingsAutomatically();
    co_return Failure::exception(result.message);
  }
  if (!result.branches.isEmpty())
    m_branches->replace(mergeBranchTokens(result.branches, m_branches->branches(), *m_form, false));
  m_session->apply({.validated = true, .message = result.message});
  // One after the other; each load checks the state itself and never fails.
  co_await m_cfopRules->load();
  if (!guard) co_return Result<void>();
  co_await m_branches->loadBranchDiagnostics();
  if (!guard) co_return Result<void>();
  co_await m_activity->loadLockStatus();
  co_return Result<void>();
}
