#pragma once

#include "app/shell/screen_placeholder.h"
#include "app/state/screen_callbacks.h"
#include "app/models/branch_config.h"

// Stands in for the screen until it is built; takes what the routing hands the screen.
class ProductsView final : public ScreenPlaceholder {
 public:
  explicit ProductsView(QList<BranchConfig> branches, RefreshMonitorData refreshMonitorData,
                        QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("ProductsView"), MonitorView::Products, parent),
        m_branches(std::move(branches)),
        m_refreshMonitorData(std::move(refreshMonitorData)) {}

  const QList<BranchConfig>& branches() const { return m_branches; }
  const RefreshMonitorData& refreshMonitorData() const { return m_refreshMonitorData; }

 private:
  QList<BranchConfig> m_branches;
  RefreshMonitorData m_refreshMonitorData;
};
