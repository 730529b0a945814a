#pragma once

#include <string>

#include "engine/http_types.hpp"
#include "engine/json_record.hpp"

namespace engine {

// application/json, or any application/*+json, parameters allowed; compared without case.
bool is_json_content_type(const RequestHeader& header);

Response unsupported_media_type_refusal();
Response body_too_large_refusal();
Response body_read_refusal(const std::string& reason);
Response json_body_refusal(const BodyFault& fault);

}  // namespace engine
