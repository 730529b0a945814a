/*
 * Holds the shared branch list and keeps the settings form in step with it. Changes to one branch
 * build a new list through withBranchChanged and then notify, while diagnostics load separately
 * and have their own signal.
 */
#include "app/state/branches/branch_directory.h"

#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/api/service_call.h"
#include "app/platform/app_context.h"
#include "app/state/branches/branch_merge.h"
#include "app/state/settings/settings_form.h"

BranchDirectory::BranchDirectory(AppContext& context, SettingsForm& form, QObject* parent)
    : StatePart(parent), m_context(context), m_form(form) {}

void BranchDirectory::replace(QList<BranchConfig> branches) {
  // The form must read the list before the next line moves it away, and listeners woken by notify
  // then find form and list in agreement.
  m_form.syncBranchTexts(branches);
  m_branches = std::move(branches);
  notify();
}

void BranchDirectory::setMonitoring(const QString& branchId, bool enabled) {
  m_form.setBranchEnabled(branchId, enabled);
  m_branches = withBranchChanged(m_branches, branchId,
                                 [enabled](BranchConfig& branch) { branch.enabled = enabled; });
  notify();
}

void BranchDirectory::setDefaultEntryOrigin(const QString& branchId, const QString& origin) {
  // Normalised once, outside the callback, so the list stores the cleaned code and not the text as
  // given.
  const QString code = normalizeEntryOriginText(origin);
  m_branches = withBranchChanged(
      m_branches, branchId, [&code](BranchConfig& branch) { branch.defaultEntryOrigin = code; });
  notify();
}

void BranchDirectory::setRefreshing(bool refreshing) {
  if (refreshing == m_refreshingBranches) return;
  m_refreshingBranches = refreshing;
  notify();
}

QCoro::Task<> BranchDirectory::loadBranchDiagnostics() {
  const auto guard = lifeGuard();
  const Result<HttpResponse> response =
      co_await callService(m_context, Service::Monitor, monitor_api::kBranchDiagnostics);
  if (!guard || !response) co_return;
  std::optional<QList<BranchDiagnostic>> diagnostics =
      readListReply<BranchDiagnostic>(response, ListReplyPolicy::keepShown()).value();
  // No value here means the reply was unusable, and returning leaves the shown diagnostics alone
  // without a signal.
  if (!diagnostics) co_return;
  m_branchDiagnostics = *std::move(diagnostics);
  if (alive()) emit diagnosticsChanged();
}
