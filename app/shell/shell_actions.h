#pragma once

#include <functional>

#include "app/shell/theme_mode_button.h"
#include "app/state/navigation/monitor_view.h"

// What the shell's bars call back into the home state.
struct ShellActions {
  std::function<void(MonitorView)> selectView;
  std::function<void()> openSettings;
  std::function<void()> versionTap;
  std::function<void(ThemeMode)> themeModeChanged;
};
