#pragma once

#include "app/shell/screen_placeholder.h"
#include "app/models/branch_config.h"

// Stands in for the screen until it is built; takes what the routing hands the screen.
class BranchesView final : public ScreenPlaceholder {
 public:
  explicit BranchesView(QList<BranchConfig> branches, QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("BranchesView"), MonitorView::Branches, parent),
        m_branches(std::move(branches)) {}

  const QList<BranchConfig>& branches() const { return m_branches; }

 private:
  QList<BranchConfig> m_branches;
};
