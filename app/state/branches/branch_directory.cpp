#include "app/state/branches/branch_directory.h"

#include "app/api/http_client.h"
#include "app/api/monitor_api_config.h"
#include "app/api/reply_read.h"
#include "app/platform/app_context.h"
#include "app/state/branches/branch_merge.h"
#include "app/state/settings/settings_form.h"

BranchDirectory::BranchDirectory(AppContext& context, SettingsForm& form, QObject* parent)
    : StatePart(parent), m_context(context), m_form(form) {}

void BranchDirectory::replace(QList<BranchConfig> branches) {
  m_form.syncControllers(branches);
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
  auto request = monitorRequest(m_context.urls, monitor_api::kBranchDiagnostics);
  if (!request) co_return;
  const auto response = co_await m_context.http.send(std::move(request).value());
  if (!guard || !response) co_return;
  const auto entries = readObjectList(*response);
  if (!entries) co_return;
  QList<BranchDiagnostic> diagnostics;
  diagnostics.reserve(qsizetype(entries->size()));
  for (const ListEntry& entry : *entries)
    diagnostics.append(BranchDiagnostic::fromJson(entry.object));
  m_branchDiagnostics = std::move(diagnostics);
  if (alive()) emit diagnosticsChanged();
}
