#pragma once

#include "app/features/common/view/screen_placeholder.h"
#include "app/state/branches/branch_directory.h"

struct AppContext;

// Stands in for the screen until it is built; shows what the routing hands the screen, live.
class BranchesView final : public ScreenPlaceholder {
 public:
  BranchesView(AppContext& /*context*/, const BranchDirectory& branches, QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("BranchesView"), MonitorView::Branches, parent),
        m_branches(branches) {
    renderOn(&branches, &StatePart::changed);
  }

  const BranchDirectory& branches() const { return m_branches; }

 protected:
  QStringList describe() const override { return {shownBranchesLine(m_branches.branches())}; }

 private:
  const BranchDirectory& m_branches;
};
