#include "engine/danfe_pdf.hpp"

#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/system/system_error.hpp>
#include <chrono>

#include "danfe/render.hpp"
#include "engine/cpu_work.hpp"
#include "engine/freed_memory.hpp"
#include "engine/saturating_wait.hpp"
#include "fiscal_core/text.hpp"

namespace engine {

Response danfe_pdf_reply(std::string body) {
  // The body is read where it lies, never copied: the renderer reads invalid bytes as U+FFFD as
  // it goes, so that a body of them holds no more than its own bytes. Trimming the bytes as they
  // came cuts what trimming the repaired text would, as no invalid sequence is white space and
  // none reaches into a valid character. The blanks after the document are cut off in place, so
  // that the renderer finds the end of the text where the string's own end is.
  const std::string_view trimmed = fiscal::trim_white_space(body);
  const auto start = static_cast<std::size_t>(trimmed.data() - body.data());
  body.resize(start + trimmed.size());
  danfe::TerminatedText text(body);
  text.remove_prefix(start);
  auto pdf = danfe::render_danfe_pdf(text);
  if (!pdf) return text_response(http::status::bad_request, pdf.error());
  Response response{http::status::ok, 11};
  response.set(http::field::content_type, "application/pdf");
  response.body() = std::move(pdf).value();
  return response;
}

namespace {

using namespace asio::experimental::awaitable_operators;

Response wait_refusal(std::chrono::steady_clock::duration waited) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(waited).count();
  return text_response(http::status::service_unavailable,
                       "Servidor ocupado: o DANFE esperou " + std::to_string(seconds) +
                           " s sem vez para ser gerado; tente novamente.");
}

asio::awaitable<Response> render_within_budget(const AppState& state, Request request,
                                               DanfeRender render) {
  // The body stays in the coroutine frame; a lambda that owned it would be destroyed twice by
  // g++ 12, which mishandles non-trivial temporaries inside co_await expressions.
  std::string body = std::move(request.body());
  // A client that leaves cancels the wait, which then throws and gives back its place.
  auto taking = state.danfe_budget->take(body.size());
  auto bound = wait_for(state.danfe_wait);
  auto turn = co_await (std::move(taking) || std::move(bound));
  if (turn.index() == 1) co_return wait_refusal(state.danfe_wait);
  // Held until the reply is back on this loop, whether the render answered, failed or threw.
  const ByteBudget::Lease lease = std::get<0>(std::move(turn));
  // Nothing is rendered for a client that left as its bytes came. Once the render has begun it
  // finishes, as a worker cannot be stopped in it: from here on, leaving cancels nothing.
  if ((co_await asio::this_coro::cancellation_state).cancelled() != asio::cancellation_type::none)
    throw boost::system::system_error(asio::error::operation_aborted);
  co_await asio::this_coro::reset_cancellation_state(
      [](asio::cancellation_type) { return asio::cancellation_type::none; });
  Response reply = co_await run_on_workers(*state.workers, [&body, &render] {
    const bool large = body.size() >= kLargeBodyBytes;
    // The body is freed with the document's tree and texts, on this worker.
    Response rendered = render(std::move(body));
    if (large) give_back_freed_memory();
    return rendered;
  });
  co_return reply;
}

}  // namespace

std::function<asio::awaitable<Response>(const AppState&, Request)> danfe_pdf_handler_rendering(
    DanfeRender render) {
  return [render = std::move(render)](const AppState& state, Request request) {
    return render_within_budget(state, std::move(request), render);
  };
}

asio::awaitable<Response> danfe_pdf_handler(const AppState& state, Request request) {
  return render_within_budget(state, std::move(request), danfe_pdf_reply);
}

}  // namespace engine
