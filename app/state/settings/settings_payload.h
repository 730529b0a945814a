#pragma once

#include <QList>
#include <nlohmann/json.hpp>

#include "app/helpers/result.h"
#include "app/records/branch_config.h"

class SettingsForm;

// The settings document the app sends (save, branch refresh, the product register send), keys
// in the backend's order: the form's texts and switches with `branches`. Fails when an ICMS
// rule text does not read.
Result<nlohmann::ordered_json> settingsPayload(const SettingsForm& form,
                                               const QList<BranchConfig>& branches);

// The ERP login as the form holds it now.
nlohmann::ordered_json trelmoPayloadOf(const SettingsForm& form);
