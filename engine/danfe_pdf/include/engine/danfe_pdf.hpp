#pragma once

#include <string>

#include "engine/app_state.hpp"
#include "engine/http_types.hpp"

namespace engine {

// The DANFE reply for a raw request body: 200 "application/pdf" with the PDF, or 400 with the
// renderer's text. The bytes are read as UTF-8 (invalid sequences replaced) and trimmed of
// White_Space; nothing else is examined. The body is freed before it returns.
Response danfe_pdf_reply(std::string body);

// POST /api/v1/danfe/pdf. Rendering runs on the worker pool, so a large document never holds
// up the I/O loop that other requests share.
asio::awaitable<Response> danfe_pdf_handler(const AppState& state, Request request);

}  // namespace engine
