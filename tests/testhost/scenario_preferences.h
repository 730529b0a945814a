#pragma once

#include <QList>
#include <nlohmann/json.hpp>

#include "app/services/preferences.h"

// What the app's preferences hold when the host starts with a scenario: the scenario's
// "storedPreferences" object, key by key, texts and flags as written. Its "trelmo_password" is
// given as typed and stored as the fake keyring's token for it, as the app stores a protected
// password. A scenario without the object is a first start: nothing.
QList<PreferenceChange> scenarioPreferences(const nlohmann::ordered_json& scenario);
