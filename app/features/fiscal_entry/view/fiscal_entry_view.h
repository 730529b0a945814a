#pragma once

#include "app/features/common/view/screen_placeholder.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/screen_callbacks.h"

struct AppContext;

// Stands in for the screen until it is built; shows what the routing hands the screen, live.
class FiscalEntryView final : public ScreenPlaceholder {
 public:
  FiscalEntryView(AppContext& /*context*/, const BranchDirectory& branches,
                  RefreshMonitorData refreshMonitorData, FinishBrivexActivity finishBrivexActivity,
                  QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("FiscalEntryView"), MonitorView::FiscalEntry, parent),
        m_branches(branches),
        m_refreshMonitorData(std::move(refreshMonitorData)),
        m_finishBrivexActivity(std::move(finishBrivexActivity)) {
    renderOn(&branches, &StatePart::changed);
  }

  const BranchDirectory& branches() const { return m_branches; }
  const RefreshMonitorData& refreshMonitorData() const { return m_refreshMonitorData; }
  const FinishBrivexActivity& finishBrivexActivity() const { return m_finishBrivexActivity; }

 protected:
  QStringList describe() const override { return {shownBranchesLine(m_branches.branches())}; }

 private:
  const BranchDirectory& m_branches;
  RefreshMonitorData m_refreshMonitorData;
  FinishBrivexActivity m_finishBrivexActivity;
};
