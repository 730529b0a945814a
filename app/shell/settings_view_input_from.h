#pragma once

#include "app/features/settings/view/settings_view_input.h"

class IntegrationMonitorState;

// The settings screen's input: the central state's parts, read live, and its operations bound
// to it.
SettingsViewInput settingsViewInputFrom(IntegrationMonitorState& state);
