#pragma once

#include <QList>

#include "app/features/common/view/screen_view.h"
#include "app/state/activity/brivex_activity.h"
#include "app/state/branches/branch_directory.h"

struct AppContext;
class BranchDiagnosticPanel;
class BranchHealthPanel;
class BrivexLockPanel;
class ColumnsGrid;
class KpiCard;
class OwnerSummary;
class QScrollArea;
class SwitchLayout;

// The one-page summary of the integration: the verdict, the Brivex lock, four key figures, the
// flow and events panels, the branches' diagnostics and a card per branch. It owns no data: it
// shows the live branches, diagnostics and lock and renders in place when any of them changes,
// so the lock's heartbeat at every sync never moves the page.
class DashboardView final : public ScreenView {
  Q_OBJECT
 public:
  DashboardView(AppContext& context, const BranchDirectory& branches,
                const BrivexActivity& activity, QWidget* parent = nullptr);

  const BranchDirectory& branches() const { return m_branches; }
  const BrivexActivity& activity() const { return m_activity; }
  QScrollArea& scrollArea() const { return *m_scroll; }
  const OwnerSummary& ownerSummary() const { return *m_summary; }
  const BrivexLockPanel& lockPanel() const { return *m_lock; }
  const QList<KpiCard*>& kpiCards() const { return m_kpis; }
  const ColumnsGrid& kpiGrid() const { return *m_kpiGrid; }
  const SwitchLayout& panelsRow() const { return *m_panelsRow; }
  const BranchDiagnosticPanel& diagnosticPanel() const { return *m_diagnostics; }
  const BranchHealthPanel& healthPanel() const { return *m_health; }

 protected:
  void render() override;

 private:
  AppContext& m_context;
  const BranchDirectory& m_branches;
  const BrivexActivity& m_activity;
  QScrollArea* m_scroll;
  OwnerSummary* m_summary;
  BrivexLockPanel* m_lock;
  ColumnsGrid* m_kpiGrid;
  QList<KpiCard*> m_kpis;
  SwitchLayout* m_panelsRow;
  BranchDiagnosticPanel* m_diagnostics;
  BranchHealthPanel* m_health;
};
