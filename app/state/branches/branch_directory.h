#pragma once

#include <QCoro/QCoroTask>
#include <QList>

#include "app/helpers/state_part.h"
#include "app/records/branch_config.h"
#include "app/records/branch_diagnostic.h"

struct AppContext;
class SettingsForm;

// The branches every screen shows, their diagnostics and whether a refresh from the ERP runs.
// Screens hold it by const reference: `changed` reaches them whoever started the change.
class BranchDirectory final : public StatePart {
  Q_OBJECT
 public:
  BranchDirectory(AppContext& context, SettingsForm& form, QObject* parent = nullptr);

  const QList<BranchConfig>& branches() const { return m_branches; }
  const QList<BranchDiagnostic>& branchDiagnostics() const { return m_branchDiagnostics; }
  bool refreshingBranches() const { return m_refreshingBranches; }

  // A list the backend gave: the branch form's texts and switches are brought in line first.
  void replace(QList<BranchConfig> branches);
  // A branch's monitoring switch or default entry origin changed here, in the list and (the
  // switch) in the form; the form keeps what is typed in it. An id not in the list changes only
  // the form's switch.
  void setMonitoring(const QString& branchId, bool enabled);
  void setDefaultEntryOrigin(const QString& branchId, const QString& origin);
  void setRefreshing(bool refreshing);
  // Reloads the diagnostics; an error status or a body that is no JSON list keeps them.
  QCoro::Task<> loadBranchDiagnostics();

 signals:
  void diagnosticsChanged();

 private:
  AppContext& m_context;
  SettingsForm& m_form;
  QList<BranchConfig> m_branches;
  QList<BranchDiagnostic> m_branchDiagnostics;
  bool m_refreshingBranches = false;
};
