#pragma once

#include "app/shell/screen_placeholder.h"
#include "app/models/branch_config.h"
#include "app/models/branch_diagnostic.h"
#include "app/models/brivex_lock_status.h"

// Stands in for the screen until it is built; takes what the routing hands the screen.
class DashboardView final : public ScreenPlaceholder {
 public:
  DashboardView(QList<BranchConfig> branches, QList<BranchDiagnostic> diagnostics,
                BrivexLockStatus lockStatus, QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("DashboardView"), MonitorView::Dashboard, parent),
        m_branches(std::move(branches)),
        m_diagnostics(std::move(diagnostics)),
        m_lockStatus(std::move(lockStatus)) {}

  const QList<BranchConfig>& branches() const { return m_branches; }
  const QList<BranchDiagnostic>& diagnostics() const { return m_diagnostics; }
  const BrivexLockStatus& lockStatus() const { return m_lockStatus; }

 private:
  QList<BranchConfig> m_branches;
  QList<BranchDiagnostic> m_diagnostics;
  BrivexLockStatus m_lockStatus;
};
