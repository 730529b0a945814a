#pragma once

#include "app/features/common/view/screen_placeholder.h"
#include "app/state/branches/branch_directory.h"
#include "app/state/screen_callbacks.h"

struct AppContext;

// Stands in for the screen until it is built; shows what the routing hands the screen, live.
class ProductsView final : public ScreenPlaceholder {
 public:
  ProductsView(AppContext& /*context*/, const BranchDirectory& branches,
               RefreshMonitorData refreshMonitorData, QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("ProductsView"), MonitorView::Products, parent),
        m_branches(branches),
        m_refreshMonitorData(std::move(refreshMonitorData)) {
    renderOn(&branches, &StatePart::changed);
  }

  const BranchDirectory& branches() const { return m_branches; }
  const RefreshMonitorData& refreshMonitorData() const { return m_refreshMonitorData; }

 protected:
  QStringList describe() const override { return {shownBranchesLine(m_branches.branches())}; }

 private:
  const BranchDirectory& m_branches;
  RefreshMonitorData m_refreshMonitorData;
};
