#pragma once

#include "app/features/settings/view/settings_view_inputs.h"

class IntegrationMonitorState;

// The settings screen's inputs taken from the central state now, its operations bound to it.
SettingsViewInputs settingsInputsFrom(IntegrationMonitorState& state);
