#pragma once

#include "app/shell/screen_placeholder.h"
#include "app/state/screen_callbacks.h"
#include "app/models/branch_config.h"

// Stands in for the screen until it is built; takes what the routing hands the screen.
class EventsView final : public ScreenPlaceholder {
 public:
  explicit EventsView(QList<BranchConfig> branches, StartBrivexActivity startBrivexActivity,
                      FinishBrivexActivity finishBrivexActivity, QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("EventsView"), MonitorView::Events, parent),
        m_branches(std::move(branches)),
        m_startBrivexActivity(std::move(startBrivexActivity)),
        m_finishBrivexActivity(std::move(finishBrivexActivity)) {}

  const QList<BranchConfig>& branches() const { return m_branches; }
  const StartBrivexActivity& startBrivexActivity() const { return m_startBrivexActivity; }
  const FinishBrivexActivity& finishBrivexActivity() const { return m_finishBrivexActivity; }

 private:
  QList<BranchConfig> m_branches;
  StartBrivexActivity m_startBrivexActivity;
  FinishBrivexActivity m_finishBrivexActivity;
};
