#pragma once

#include "app/shell/screen_placeholder.h"
#include "app/state/screen_callbacks.h"
#include "app/models/branch_config.h"

// Stands in for the screen until it is built; takes what the routing hands the screen.
class FiscalEntryView final : public ScreenPlaceholder {
 public:
  explicit FiscalEntryView(QList<BranchConfig> branches, RefreshMonitorData refreshMonitorData,
                           FinishBrivexActivity finishBrivexActivity, QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("FiscalEntryView"), MonitorView::FiscalEntry, parent),
        m_branches(std::move(branches)),
        m_refreshMonitorData(std::move(refreshMonitorData)),
        m_finishBrivexActivity(std::move(finishBrivexActivity)) {}

  const QList<BranchConfig>& branches() const { return m_branches; }
  const RefreshMonitorData& refreshMonitorData() const { return m_refreshMonitorData; }
  const FinishBrivexActivity& finishBrivexActivity() const { return m_finishBrivexActivity; }

 private:
  QList<BranchConfig> m_branches;
  RefreshMonitorData m_refreshMonitorData;
  FinishBrivexActivity m_finishBrivexActivity;
};
