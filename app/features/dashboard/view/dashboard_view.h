#pragma once

#include "app/features/common/view/screen_placeholder.h"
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

  // "Lock: " with whether the queue is reserved, and the backend's message when it gave one.
  static QString lockLine(const BrivexLockStatus& lock) {
    QString line = QStringLiteral("Lock: ") +
                   (lock.isActive ? QStringLiteral("reservado") : QStringLiteral("livre"));
    if (!lock.message.trimmed().isEmpty()) line += QStringLiteral(" - ") + lock.message.trimmed();
    return line;
  }

 protected:
  QStringList describe() const override {
    return {
        shownBranchesLine(m_branches.branches()),
        QStringLiteral("Diagnosticos: ") + QString::number(m_branches.branchDiagnostics().size()),
        lockLine(m_activity.lockStatus())};
  }

 private:
  const BranchDirectory& m_branches;
  const BrivexActivity& m_activity;
};
