#pragma once

#include <QFlags>

// The group each part of the central state announces its changes as, on the owner's `changed`:
// for listeners that follow the whole state rather than one part.
enum class StateGroup : unsigned {
  View = 1u << 0,          // navigation: current view, settings dismissed, editing unlock
  Gate = 1u << 1,          // ERP session: validation flags and message
  Branches = 1u << 2,      // branch directory: the list and the refresh from the ERP
  SettingsForm = 1u << 3,  // settings form: texts loaded and switches set by the program
  Commands = 1u << 4,      // long commands: what runs, and the Brivex-busy flag
  Activity = 1u << 5,      // Brivex activity: the top bar's activity and countdown
  Lock = 1u << 6,          // Brivex activity: the queue lock
  Diagnostics = 1u << 7,   // branch directory: the diagnostics
  Certificates = 1u << 8,  // the certificates card
  Lc224 = 1u << 9,         // the LC 224 card
  CfopRules = 1u << 10,    // the pending CFOP rules
  Update = 1u << 11,       // the self-update: whether a check or an install runs
};
Q_DECLARE_FLAGS(StateGroups, StateGroup)
Q_DECLARE_OPERATORS_FOR_FLAGS(StateGroups)
