#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/app_state.hpp"
#include "engine/consulta_dfe_body.hpp"
#include "engine/http_types.hpp"

namespace engine {

// "cte" exactly when the text, trimmed and with ASCII letters in lower case, is "cte";
// "nfe" otherwise, no text and the empty text included.
std::string_view normalize_distribution_kind(const std::optional<std::string>& kind);

// POST /api/v1/consulta-dfe: asks SEFAZ's national NF-e or CT-e distribution for the
// company's documents after its last NSU and reports the new NSU state to the monitor
// backend. Every outcome is a 200 reply with SEFAZ's values or why there are none.
asio::awaitable<Response> consulta_dfe_handler(const AppState& state, ConsultaDfeBody body,
                                               Request request);

}  // namespace engine
