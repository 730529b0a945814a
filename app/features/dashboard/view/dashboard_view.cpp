/*
 * Puts the dashboard page together once and then refreshes it in place. The constructor creates
 * the widgets from top to bottom, subscribes to changes of the branches, their diagnostics and the
 * lock, and renders once. Every refresh reads the current state again and passes it to the
 * existing widgets, so nothing is cached here.
 */
#include "app/features/dashboard/view/dashboard_view.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "app/features/common/view/screen_page.h"
#include "app/features/dashboard/model/dashboard_figures.h"
#include "app/features/dashboard/model/lock_panel_text.h"
#include "app/features/dashboard/view/branch_diagnostic_panel.h"
#include "app/features/dashboard/view/branch_health_panel.h"
#include "app/features/dashboard/view/dashboard_banners.h"
#include "app/features/dashboard/view/dashboard_cards.h"
#include "app/platform/app_context.h"
#include "app/platform/clock.h"
#include "app/widgets/responsive_layouts.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;

DashboardView::DashboardView(AppContext& context, const BranchDirectory& branches,
                             const BrivexActivity& activity, QWidget* parent)
    : ScreenView(parent), m_context(context), m_branches(branches), m_activity(activity) {
  setObjectName(u"DashboardView"_s);
  ScreenPage page(this);
  m_scroll = page.scroll;
  m_summary = new OwnerSummary;
  page.column->addWidget(m_summary);
  m_lock = new BrivexLockPanel;
  page.column->addWidget(m_lock);

  auto* kpis = new QWidget;
  m_kpiGrid = new ColumnsGrid({{1100, 4}, {680, 2}}, 12, 12, kpis);
  // The order matters: render gives the figure at position i of keyFigures to card i, so these
  // icons must follow the order of the figures.
  for (QStringView name :
       {icon::storeOutlined, icon::articleOutlined, icon::ruleOutlined, icon::syncOutlined}) {
    m_kpis << new KpiCard(name.toString());
    m_kpiGrid->addWidget(m_kpis.back());
  }
  page.column->addWidget(kpis);

  auto* panels = new QWidget;
  m_panelsRow = new SwitchLayout(980, 16, panels);
  m_panelsRow->addWidget(makeQueuePanel(), 6);
  m_panelsRow->addWidget(makeRecentEventsPanel(), 5);
  page.column->addWidget(panels);

  m_diagnostics = new BranchDiagnosticPanel;
  page.column->addWidget(m_diagnostics);
  m_health = new BranchHealthPanel;
  page.column->addWidget(m_health);
  page.column->addStretch(1);

  renderOn(&branches, &StatePart::changed);
  renderOn(&branches, &BranchDirectory::diagnosticsChanged);
  renderOn(&activity, &BrivexActivity::lockChanged);
  // Fills the page without waiting for a signal. It has to come last, as render uses all the
  // widgets created above.
  render();
}

void DashboardView::render() {
  const QList<BranchConfig>& branches = m_branches.branches();
  // The clock is read once, so the lock, figures, diagnostics and branch cards all count from the
  // same instant.
  const QDateTime now = m_context.clock.now();
  m_summary->render(dashboardFigures(branches));
  m_lock->render(lockPanelText(m_activity.lockStatus(), now));
  const auto figures = keyFigures(branches, now);
  // The card count sets the bound, so keyFigures must return at least as many entries as there are
  // cards, here four.
  for (qsizetype i = 0; i < m_kpis.size(); ++i) m_kpis[i]->render(figures[std::size_t(i)]);
  m_diagnostics->render(m_branches.branchDiagnostics(), now);
  m_health->render(branches, now);
}
