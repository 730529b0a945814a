#pragma once

#include "app/features/common/view/screen_placeholder.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/screen_callbacks.h"

struct AppContext;

// Stands in for the screen until it is built; shows what the routing hands the screen, live.
class EventsView final : public ScreenPlaceholder {
 public:
  EventsView(AppContext& /*context*/, const BranchDirectory& branches,
             StartBrivexActivity startBrivexActivity, FinishBrivexActivity finishBrivexActivity,
             QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("EventsView"), MonitorView::Events, parent),
        m_branches(branches),
        m_startBrivexActivity(std::move(startBrivexActivity)),
        m_finishBrivexActivity(std::move(finishBrivexActivity)) {
    renderOn(&branches, &StatePart::changed);
  }

  const BranchDirectory& branches() const { return m_branches; }
  const StartBrivexActivity& startBrivexActivity() const { return m_startBrivexActivity; }
  const FinishBrivexActivity& finishBrivexActivity() const { return m_finishBrivexActivity; }

 protected:
  QStringList describe() const override { return {shownBranchesLine(m_branches.branches())}; }

 private:
  const BranchDirectory& m_branches;
  StartBrivexActivity m_startBrivexActivity;
  FinishBrivexActivity m_finishBrivexActivity;
};
