/*
 * Finds the route for a request, runs its handler and turns refusals and failures into replies. A
 * request passes from handle, which adds metrics and CORS headers, through answer, which turns
 * exceptions into a 500, to dispatch, which picks the route, reads the body and runs the handler.
 * An empty result means that the client left, and it travels back up so that nothing is sent.
 * Fixed routes take this same path once, during construction, and their serialised bytes are then
 * handed out by fixed_reply.
 */
#include "engine/router.hpp"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/io_context.hpp>
#include <sstream>

#include "engine/body_refusals.hpp"
#include "engine/cors.hpp"
#include "engine/log.hpp"
#include "engine/request_metrics.hpp"
#include "engine/saturating_wait.hpp"

namespace engine {
namespace {

bool method_matches(http::verb route, http::verb request) {
  return route == request || (route == http::verb::get && request == http::verb::head);
}

// The Allow header of a 405: routes for GET and POST on one path give "GET, HEAD, POST", since a
// GET route also answers HEAD.
std::string allowed_methods(const std::vector<const Route*>& routes) {
  std::string allow;
  for (const Route* route : routes) {
    if (!allow.empty()) allow += ", ";
    allow += http::to_string(route->method);
    if (route->method == http::verb::get) allow += ", HEAD";
  }
  return allow;
}

// A request made inside the router, whose client never leaves.
class NoConnection final : public RequestConnection {
 public:
  std::optional<std::uint64_t> declared_length() const override { return std::nullopt; }
  asio::awaitable<fiscal::Result<void, BodyReadFailure>> read(std::uint64_t) override {
    co_return fiscal::Result<void, BodyReadFailure>();
  }
  asio::awaitable<void> client_gone() override {
    co_await wait_for(std::chrono::steady_clock::duration::max());
  }
};

// What the connection writes for a keep-alive HTTP/1.1 GET of `path`, through every layer.
std::string serialise_reply(const Router& router, const std::string& path) {
  Request request{http::verb::get, path, 11};
  NoConnection connection;
  asio::io_context io;
  Response response;
  asio::co_spawn(io, router.handle(request, connection),
                 [&](std::exception_ptr, std::optional<Response> answered) {
                   if (answered) response = std::move(*answered);
                 });
  // Blocks until the coroutine has ended, so a slow handler on a fixed route holds up the building
  // of the router.
  io.run();
  response.version(11);
  response.keep_alive(true);
  response.prepare_payload();
  std::ostringstream bytes;
  bytes << response;
  return std::move(bytes).str();
}

}  // namespace

Router::Router(std::shared_ptr<const AppState> state, RequestCounters counters,
               std::vector<Route> routes)
    : state_(std::move(state)), counters_(std::move(counters)), routes_(std::move(routes)) {
  // Done in the body because handle() already needs the state, counters and routes. Measured paths
  // are left out: a fixed reply bypasses handle(), so its requests would go uncounted.
  for (const Route& route : routes_)
    if (route.fixed && route.method == http::verb::get && !is_measured_path(route.path))
      fixed_replies_.emplace_back(route.path, serialise_reply(*this, route.path));
}

// The stored bytes suit only a keep-alive HTTP/1.1 GET; anything else gets null and goes through
// handle(). The pointer leads into the router's own list, so it is good only while the router
// lives.
const std::string* Router::fixed_reply(const Request& header) const {
  if (fixed_replies_.empty() || header.method() != http::verb::get || header.version() != 11 ||
      !header.keep_alive())
    return nullptr;
  const std::string_view path = request_path(header.target());
  for (const auto& [fixed_path, bytes] : fixed_replies_)
    if (fixed_path == path) return &bytes;
  return nullptr;
}

asio::awaitable<std::optional<Response>> Router::handle(Request& request,
                                                        RequestConnection& connection) const {
  // Answered before any route is looked up, so a preflight for an unknown path gets the same reply
  // as one for a known path.
  if (request.method() == http::verb::options) co_return cors_preflight_response();
  // The path is kept apart: the request itself is moved into the route.
  const std::string path(request_path(request.target()));
  std::optional<Response> response = co_await record_request_metrics(
      counters_, path, [&]() { return answer(request, path, connection); });
  if (response) add_cors_headers(*response);
  co_return response;
}

asio::awaitable<std::optional<Response>> Router::answer(Request& request, std::string_view path,
                                                        RequestConnection& connection) const {
  // Named before the request is handed on: the route may move it away.
  const std::string route =
      std::string(http::to_string(request.method())) + " " + std::string(path);
  std::string failure;
  try {
    co_return co_await dispatch(request, path, connection);
  } catch (const std::exception& thrown) {
    failure = thrown.what();
  } catch (...) {
    failure = "unknown exception";
  }
  // A fault of the engine's own: the caller gets a bare 500, the log says where and why, and
  // the connection goes on serving.
  log_line("falha ao atender " + route + ": " + failure);
  co_return empty_response(http::status::internal_server_error);
}

asio::awaitable<std::optional<Response>> Router::dispatch(Request& request, std::string_view path,
                                                          RequestConnection& connection) const {
  const Route* route = nullptr;
  std::vector<const Route*> same_path;
  // Paths must match exactly. Those matching are collected whatever their method, to tell a 404
  // (none) from a 405 (some, but not for this method). The last fitting route wins, so with both a
  // GET and a HEAD route on a path, a HEAD request takes the one listed later.
  for (const Route& candidate : routes_) {
    if (candidate.path != path) continue;
    same_path.push_back(&candidate);
    if (method_matches(candidate.method, request.method())) route = &candidate;
  }
  if (same_path.empty()) co_return empty_response(http::status::not_found);
  if (route == nullptr) {
    Response response = empty_response(http::status::method_not_allowed);
    response.set(http::field::allow, allowed_methods(same_path));
    co_return response;
  }

  if (route->body != BodyKind::None) {
    if (route->body == BodyKind::Json && !is_json_content_type(request))
      co_return unsupported_media_type_refusal();
    // A declared length over the limit is refused without reading a byte. A chunked body declares
    // none, so the same limit is given to read(), which stops once it is passed.
    if (auto length = connection.declared_length(); length && *length > kBodyLimitBytes)
      co_return body_too_large_refusal();
    auto read = co_await connection.read(kBodyLimitBytes);
    if (!read) {
      if (read.error().limit_exceeded) co_return body_too_large_refusal();
      co_return body_read_refusal(read.error().reason);
    }
  }
  if (!route->cancelled_when_client_leaves)
    co_return co_await route->handler(*state_, std::move(request));
  // Whichever ends first, even by throwing, cancels the other; once the client has gone, the
  // handler's answer is dropped, even if it still had to finish.
  auto handling = route->handler(*state_, std::move(request));
  // Started only after the body has been read, because both wait on the same socket and unread
  // body bytes would look like the client's next request.
  auto leaving = connection.client_gone();
  const auto executor = co_await asio::this_coro::executor;
  auto [order, failure, response, ignored] =
      co_await asio::experimental::make_parallel_group(
          asio::co_spawn(executor, std::move(handling), asio::deferred),
          asio::co_spawn(executor, std::move(leaving), asio::deferred))
          .async_wait(asio::experimental::wait_for_one(), asio::use_awaitable);
  // `order` lists the operations as they finished, 0 being the handler and 1 the wait for the
  // client. If the client left first, a failure of the cancelled handler is dropped along with its
  // answer.
  if (order[0] == 1) co_return std::nullopt;
  // Thrown again here so that answer() logs it and replies with a 500, as for a handler awaited
  // directly.
  if (failure) std::rethrow_exception(failure);
  co_return std::move(response);
}

}  // namespace engine
