#pragma once

#include <QList>
#include <QString>

#include "app/records/branch_config.h"

class SettingsForm;

// How branch lists from the backend meet the branches the app holds. Pure over their inputs.

// The backend's branches with the keys, switches and entry origins as the operator left them:
// a key typed in the form wins over `locals`, which win over the backend's. With
// `preserveLocalBranchData` the identity and address of a branch also known locally stay as
// typed. A monitored branch without a key needs attention; no test CNPJ is kept.
QList<BranchConfig> mergeBranchTokens(const QList<BranchConfig>& backendBranches,
                                      const QList<BranchConfig>& locals, const SettingsForm& form,
                                      bool preserveLocalBranchData);

// A loaded settings document's branches, each known one keeping what only the monitor reports
// (city, last sync, health, pending counts).
QList<BranchConfig> withMonitorFacts(const QList<BranchConfig>& loaded,
                                     const QList<BranchConfig>& current);

// The list in the same order with every branch of `id` changed by `change`.
template <class Change>
QList<BranchConfig> withBranchChanged(const QList<BranchConfig>& branches, const QString& id,
                                      Change change) {
  QList<BranchConfig> changed;
  changed.reserve(branches.size());
  for (const BranchConfig& branch : branches)
    changed.append(branch.id == id ? branch.copyWith(change) : branch);
  return changed;
}
