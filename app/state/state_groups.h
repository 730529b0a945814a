#pragma once

#include <QFlags>

// What the owner's `changed` announces: the parts that decide and fill the shell's body. Every
// other part is followed through its own `changed` signal.
enum class StateGroup : unsigned {
  View = 1u << 0,          // navigation: current view, settings dismissed, editing unlock
  Gate = 1u << 1,          // ERP session: validation flags and message
  Branches = 1u << 2,      // branch directory: the list and the refresh from the ERP
  SettingsForm = 1u << 3,  // settings form: texts loaded and switches set by the program
};
Q_DECLARE_FLAGS(StateGroups, StateGroup)
Q_DECLARE_OPERATORS_FOR_FLAGS(StateGroups)
