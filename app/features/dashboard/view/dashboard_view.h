#pragma once

#include "app/shell/screen_placeholder.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"

struct AppContext;

// Stands in for the screen until it is built; shows what the routing hands the screen, live.
class DashboardView final : public ScreenPlaceholder {
 public:
  DashboardView(AppContext& /*context*/, const BranchDirectory& branches,
                const BrivexActivity& activity, QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("DashboardView"), MonitorView::Dashboard, parent),
        m_branches(branches),
        m_activity(activity) {
    renderOn(&branches, &StatePart::changed);
    renderOn(&branches, &BranchDirectory::diagnosticsChanged);
    renderOn(&activity, &BrivexActivity::lockChanged);
  }

  const BranchDirectory& branches() const { return m_branches; }
  const BrivexActivity& activity() const { return m_activity; }

 protected:
  QStringList describe() const override {
    return {
        shownBranchesLine(m_branches.branches()),
        QStringLiteral("Diagnosticos: ") + QString::number(m_branches.branchDiagnostics().size()),
        QStringLiteral("Lock: ") + m_activity.lockStatus().message};
  }

 private:
  const BranchDirectory& m_branches;
  const BrivexActivity& m_activity;
};
