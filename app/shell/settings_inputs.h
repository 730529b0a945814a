#pragma once

#include "app/features/settings/view/settings_view_inputs.h"

class IntegrationMonitorState;

// The settings screen's inputs: the central state's parts, read live, and its operations bound
// to it.
SettingsViewInputs settingsInputsFrom(IntegrationMonitorState& state);
