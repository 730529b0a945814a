#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/http_types.hpp"

namespace engine {

// The replies of the SEFAZ endpoints: status 200, compact JSON, keys in ascending byte order,
// text outside ASCII as UTF-8 (invalid bytes replaced, never a failed reply).
Response sefaz_json_reply(const nlohmann::json& body);

// A text SEFAZ may leave out: the text, or null.
nlohmann::json text_or_null(const std::optional<std::string>& text);

}  // namespace engine
