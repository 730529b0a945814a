#pragma once

#include "app/state/navigation/monitor_view.h"

// What the home window's body shows: the start-up gate, or the screen of a view.
struct BodyChoice {
  bool gate = false;
  MonitorView view = MonitorView::Products;  // meaningful only without the gate

  bool operator==(const BodyChoice&) const = default;
};

// The gate replaces every screen but the settings while setup is incomplete, until the
// operator has once closed the settings.
constexpr BodyChoice chooseBody(bool settingsDismissed, bool setupIssues, MonitorView view) {
  if (!settingsDismissed && setupIssues && view != MonitorView::Settings)
    return BodyChoice{true, MonitorView::Products};
  return BodyChoice{false, view};
}
