#pragma once

#include "engine/http_types.hpp"

namespace engine {

// Any origin, any headers, no credentials: every response carries the origin and Vary headers.
void add_cors_headers(Response& response);

// Every OPTIONS request is answered here, before metrics and routes.
Response cors_preflight_response();

}  // namespace engine
