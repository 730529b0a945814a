#pragma once

#include <QFlags>

// What a change of the central state touched, so each view redraws only what it shows.
enum class StateGroup : unsigned {
  View = 1u << 0,          // current view, settings dismissed, editing unlock
  Gate = 1u << 1,          // ERP validation flags and message
  Branches = 1u << 2,      // branch list, per-branch controllers and switches
  SettingsForm = 1u << 3,  // setting controllers and flags
  Commands = 1u << 4,      // busy flags of the on-demand commands, and the Brivex-busy flag
  Activity = 1u << 5,      // top-bar activity and return-check countdown
  Lock = 1u << 6,
  Diagnostics = 1u << 7,
  Certificates = 1u << 8,
  Lc224 = 1u << 9,
  CfopRules = 1u << 10,
};
Q_DECLARE_FLAGS(StateGroups, StateGroup)
Q_DECLARE_OPERATORS_FOR_FLAGS(StateGroups)
