#pragma once

#include <QCoro/QCoroTask>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/api/http_types.h"
#include "app/api/monitor_api_config.h"
#include "app/helpers/result.h"

struct AppContext;

// Sends one request of `endpoint` to the monitor backend: with `body` as JSON and its content
// type, without one neither body nor content type. A URL that cannot be built fails unsent.
QCoro::Task<Result<HttpResponse>> callMonitor(AppContext& context, Endpoint endpoint,
                                              PathArgs args = {}, Query query = {},
                                              std::optional<nlohmann::ordered_json> body = {});
