#pragma once

#include "app/features/sped/model/sped_module_kind.h"
#include "app/features/common/view/screen_placeholder.h"
#include "app/state/branches/branch_directory.h"

struct AppContext;

// Stands in for the screen until it is built; shows what the routing hands the screen, live.
class SpedView final : public ScreenPlaceholder {
 public:
  SpedView(AppContext& /*context*/, SpedModuleKind moduleKind, const BranchDirectory& branches,
           QWidget* parent = nullptr)
      : ScreenPlaceholder(QStringLiteral("SpedView"),
                          moduleKind == SpedModuleKind::IcmsIpi ? MonitorView::SpedIcmsIpi
                                                                : MonitorView::SpedContribuicoes,
                          parent),
        m_moduleKind(moduleKind),
        m_branches(branches) {
    renderOn(&branches, &StatePart::changed);
  }

  SpedModuleKind moduleKind() const { return m_moduleKind; }
  const BranchDirectory& branches() const { return m_branches; }

 protected:
  QStringList describe() const override { return {shownBranchesLine(m_branches.branches())}; }

 private:
  SpedModuleKind m_moduleKind;
  const BranchDirectory& m_branches;
};
