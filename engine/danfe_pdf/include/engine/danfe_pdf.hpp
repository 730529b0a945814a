#pragma once

#include <functional>
#include <string>

#include "engine/app_state.hpp"
#include "engine/http_types.hpp"

namespace engine {

// The DANFE reply for a raw request body: 200 "application/pdf" with the PDF, or 400 with the
// renderer's text. The bytes are read as UTF-8 (invalid sequences replaced, without a copy) and
// trimmed of White_Space; nothing else is examined. The body is freed before it returns.
Response danfe_pdf_reply(std::string body);

// What turns a body into its reply, on a worker thread: danfe_pdf_reply, or a test's stand-in.
using DanfeRender = std::function<Response(std::string body)>;

// POST /api/v1/danfe/pdf with `render` in place of the renderer. The document's bytes are taken
// from the state's DANFE budget before it renders, waiting on the connection's own loop while
// they do not fit, and given back however it ends. A wait longer than the state's bound is
// answered 503; a cancelled one (its client has left) ends at once, and nothing is rendered.
// Rendering runs on the worker pool, so a large document never holds up the I/O loop that other
// requests share; once begun, it finishes.
std::function<asio::awaitable<Response>(const AppState&, Request)> danfe_pdf_handler_rendering(
    DanfeRender render);

// POST /api/v1/danfe/pdf.
asio::awaitable<Response> danfe_pdf_handler(const AppState& state, Request request);

}  // namespace engine
