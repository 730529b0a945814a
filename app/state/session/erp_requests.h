#pragma once

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>

#include "app/api/monitor_api_config.h"
#include "app/helpers/result.h"
#include "app/state/session/trelmo_bootstrap_result.h"

struct AppContext;

// The two requests whose reply says how the ERP access stands. Both take what they send by
// value and reach nothing but the context after their wait.

// Asks the backend to validate `login`; a failure to ask becomes a result with the connection
// text.
QCoro::Task<TrelmoBootstrapResult> validateTrelmoConnection(AppContext& context,
                                                            nlohmann::ordered_json login);

// Sends the settings document to `endpoint` (the save or the branch refresh) and reads the
// reply as an ERP check; a document that could not be built is not sent.
QCoro::Task<Result<TrelmoBootstrapResult>> sendSettingsDocument(
    AppContext& context, Endpoint endpoint, Result<nlohmann::ordered_json> document);
