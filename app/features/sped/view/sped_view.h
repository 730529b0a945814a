#pragma once

#include "app/features/sped/model/sped_module_kind.h"
#include "app/shell/screen_placeholder.h"
#include "app/models/branch_config.h"

// Stands in for the screen until it is built; takes what the routing hands the screen.
class SpedView final : public ScreenPlaceholder {
 public:
  explicit SpedView(SpedModuleKind moduleKind, QList<BranchConfig> branches,
                    QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("SpedView"),
                          moduleKind == SpedModuleKind::IcmsIpi ? MonitorView::SpedIcmsIpi
                                                                : MonitorView::SpedContribuicoes,
                          parent),
        m_moduleKind(moduleKind),
        m_branches(std::move(branches)) {}

  SpedModuleKind moduleKind() const { return m_moduleKind; }
  const QList<BranchConfig>& branches() const { return m_branches; }

 private:
  SpedModuleKind m_moduleKind;
  QList<BranchConfig> m_branches;
};
