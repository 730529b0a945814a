#include "engine/danfe_pdf.hpp"

#include "danfe/render.hpp"
#include "engine/cpu_work.hpp"
#include "engine/freed_memory.hpp"
#include "fiscal_core/text.hpp"

namespace engine {

Response danfe_pdf_reply(std::string_view body) {
  // A valid body, as every real document is, is read where it lies: only one with invalid bytes
  // is copied, each of them replaced.
  std::string repaired;
  std::string_view text = body;
  if (!fiscal::is_valid_utf8(body)) text = repaired = fiscal::decode_utf8_lossy(body);
  auto pdf = danfe::render_danfe_pdf(fiscal::trim_white_space(text));
  if (!pdf) return text_response(http::status::bad_request, pdf.error());
  Response response{http::status::ok, 11};
  response.set(http::field::content_type, "application/pdf");
  response.body() = std::move(pdf).value();
  return response;
}

asio::awaitable<Response> danfe_pdf_handler(const AppState& state, Request request) {
  // The body stays in the coroutine frame; a lambda that owned it would be destroyed twice by
  // g++ 12, which mishandles non-trivial temporaries inside co_await expressions.
  std::string body = std::move(request.body());
  Response reply = co_await run_on_workers(*state.workers, [&body] {
    Response rendered = danfe_pdf_reply(body);
    // A large document's tree and texts are freed by now, and its body is not needed again.
    if (body.size() >= kLargeBodyBytes) {
      std::string().swap(body);
      give_back_freed_memory();
    }
    return rendered;
  });
  co_return reply;
}

}  // namespace engine
