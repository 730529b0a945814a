#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "app/records/branch_config.h"

// What the start-up gate decides from the ERP login, its validation and the branches. Pure.
namespace gate_texts {

struct SetupFacts {
  QString trelmoUser;      // as typed
  QString trelmoPassword;  // as typed
  bool trelmoValidated = false;
  QList<BranchConfig> branches;

  bool hasLocalTrelmoConfig() const {
    return !trelmoUser.trimmed().isEmpty() && !trelmoPassword.isEmpty();
  }
};

// Enabled branches without a Brivex key, in their order.
QList<BranchConfig> enabledBranchesWithoutToken(const QList<BranchConfig>& branches);

// Whether setup is incomplete. A failed validation with a complete login and at least one
// branch, every enabled one with a key, raises no gate.
bool hasStartupSetupIssues(const SetupFacts& facts);

// The gate's list of what is missing, in a fixed order.
QStringList startupSetupMissingItems(const SetupFacts& facts);

}  // namespace gate_texts
