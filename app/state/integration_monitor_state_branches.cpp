#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/helpers/failure_text.h"
#include "app/state/integration_monitor_state.h"
#include "app/platform/ui_port.h"

// The settings screen's branch operations and the monitor-data refresh of the screens.

using namespace Qt::StringLiterals;

namespace {

// The list in the same order with every branch of `id` changed by `change`.
template <class Change>
QList<BranchConfig> withBranchChanged(const QList<BranchConfig>& branches, const QString& id,
                                      Change change) {
  QList<BranchConfig> changed;
  changed.reserve(branches.size());
  for (const BranchConfig& branch : branches)
    changed.append(branch.id == id ? branch.copyWith(change) : branch);
  return changed;
}

}  // namespace

void IntegrationMonitorState::reportTrelmoLoginMissing() {
  update(StateGroup::Gate | StateGroup::View, [this] {
    m_trelmoValidated = false;
    m_trelmoMessage = trelmoLoginMissingMessage();
    showSettingsAutomatically();
  });
}

QCoro::Task<Result<TrelmoBootstrapResult>> IntegrationMonitorState::refreshBranchesOnBackend(
    QList<BranchConfig> branches) {
  return sendSettingsDocument(monitor_api::kBranchesRefresh, std::move(branches));
}

QCoro::Task<> IntegrationMonitorState::refreshBranchesFromTrelmo() {
  const auto guard = lifeGuard();
  if (!guard) co_return;
  if (!hasLocalTrelmoConfig()) {
    reportTrelmoLoginMissing();
    co_return;
  }
  QList<BranchConfig> settings = currentBranchSettingsFromControllers();
  // No check of the busy flag: the settings screen disables the action while it is set.
  update(StateGroup::Gate | StateGroup::Commands, [this] {
    m_refreshingBranches = true;
    m_trelmoMessage = u"Atualizando os dados das filiais..."_s;
  });

  // Every way the refresh can end short: the reason shown, the settings opened.
  const auto stop = [this](QString reason) {
    update(StateGroup::Gate | StateGroup::Commands | StateGroup::View, [&] {
      m_trelmoValidated = false;
      m_refreshingBranches = false;
      m_trelmoMessage = std::move(reason);
      showSettingsAutomatically();
    });
  };
  const auto result = co_await refreshBranchesOnBackend(settings);
  if (!guard) co_return;
  if (!result) {
    stop(formatConnectionError(result.failure()));
    co_return;
  }
  if (!result->ready()) {
    stop(result->message);
    co_return;
  }
  if (!result->branches.isEmpty()) {
    // The ERP's branch data wins; the keys, switches and entry origins stay as edited.
    settings = mergeBranchTokens(result->branches, settings, false);
    update(StateGroup::Branches, [&] {
      m_branches = settings;
      syncControllers();
    });
  }

  const auto persisted = co_await persistLocalSettings();
  if (!guard) co_return;
  if (!persisted) {
    stop(formatConnectionError(persisted.failure()));
    co_return;
  }
  update(StateGroup::Gate | StateGroup::Commands, [this] {
    m_trelmoValidated = true;
    m_refreshingBranches = false;
    m_trelmoMessage =
        QString::number(m_branches.size()) + u" filiais atualizadas com os dados do Trelmo."_s;
  });
  m_context.ui.toast(ToastKind::Success, u"Dados das filiais atualizados."_s);
}

void IntegrationMonitorState::setBranchMonitoring(QString branchId, bool enabled) {
  update(StateGroup::Branches, [&] {
    m_branchEnabled.insert(branchId, enabled);
    m_branches = withBranchChanged(m_branches, branchId,
                                   [enabled](BranchConfig& branch) { branch.enabled = enabled; });
  });
}

void IntegrationMonitorState::setBranchDefaultEntryOrigin(QString branchId, QString origin) {
  const QString code = normalizeEntryOriginText(origin);
  update(StateGroup::Branches, [&] {
    m_branches = withBranchChanged(
        m_branches, branchId, [&code](BranchConfig& branch) { branch.defaultEntryOrigin = code; });
  });
}

QCoro::Task<Result<void>> IntegrationMonitorState::refreshMonitorData() {
  const auto guard = lifeGuard();
  if (!guard) co_return Result<void>();
  if (!hasLocalTrelmoConfig()) {
    reportTrelmoLoginMissing();
    co_return Failure::exception(trelmoLoginMissingMessage());
  }
  const TrelmoBootstrapResult result = co_await validateTrelmoConnection();
  if (!guard) co_return Result<void>();
  if (!result.ready()) {
    update(StateGroup::Gate | StateGroup::View, [&] {
      m_trelmoValidated = false;
      m_trelmoMessage = result.message;
      showSettingsAutomatically();
    });
    co_return Failure::exception(result.message);
  }
  update(StateGroup::Gate | StateGroup::Branches, [&] {
    m_trelmoValidated = true;
    m_trelmoMessage = result.message;
    if (!result.branches.isEmpty()) replaceBranchesFromBackend(result.branches);
  });
  // One after the other; each load checks the state itself and never fails.
  co_await loadCfopPendingRules();
  if (!guard) co_return Result<void>();
  co_await loadBranchDiagnostics();
  if (!guard) co_return Result<void>();
  co_await loadBrivexLockStatus();
  co_return Result<void>();
}

QCoro::Task<> IntegrationMonitorState::loadBranchDiagnostics() {
  const auto guard = lifeGuard();
  auto request = monitorRequest(m_context.urls, monitor_api::kBranchDiagnostics);
  if (!request) co_return;
  const auto response = co_await m_context.http.send(std::move(request).value());
  if (!guard || !response) co_return;
  // An error status or a body that is no JSON list keeps the diagnostics shown.
  const auto entries = readObjectList(*response);
  if (!entries) co_return;
  QList<BranchDiagnostic> diagnostics;
  diagnostics.reserve(qsizetype(entries->size()));
  for (const ListEntry& entry : *entries)
    diagnostics.append(BranchDiagnostic::fromJson(entry.object));
  update(StateGroup::Diagnostics, [&] { m_branchDiagnostics = std::move(diagnostics); });
}
