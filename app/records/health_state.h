#pragma once

#include <QString>
#include <optional>

#include "app/helpers/tone.h"

// The health of a branch or of a branch diagnostic, in this order.
enum class HealthState { Healthy, Attention, Stopped };

// "healthy" and "attention" in any letter case (not trimmed); anything else, none included,
// is stopped.
HealthState healthStateFromApi(const std::optional<QString>& text);

// "HealthState.healthy", "HealthState.attention", "HealthState.stopped".
QString healthStateText(HealthState state);

// The word shown for a state: "Em dia", "Atenção", "Parado".
QString stateLabel(HealthState state);

// The tone a state is shown in: healthy a success, attention a warning, stopped danger.
Tone healthStateTone(HealthState state);
