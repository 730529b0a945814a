#pragma once

#include <functional>
#include <memory>

#include "engine/body_refusals.hpp"
#include "engine/router.hpp"

namespace engine {

template <class Body>
using JsonBodyDecoder = fiscal::Result<Body, BodyFault> (*)(std::string_view);

template <class Body>
using JsonBodyHandler = std::function<asio::awaitable<Response>(const AppState&, Body, Request)>;

namespace detail {
// Runs after the handler that made it has returned: it holds the next handler itself, and only
// the state, which outlives every request, by reference.
template <class Body>
asio::awaitable<Response> run_json_route(JsonBodyDecoder<Body> decode,
                                         std::shared_ptr<const JsonBodyHandler<Body>> next,
                                         const AppState& state, Request request) {
  auto body = decode(request.body());
  if (!body) co_return json_body_refusal(body.error());
  co_return co_await (*next)(state, std::move(*body), std::move(request));
}
}  // namespace detail

// A handler that only runs once the body has been read as `Body`; other bodies get 400 or 422.
template <class Body>
Handler json_route(JsonBodyDecoder<Body> decode, JsonBodyHandler<Body> next) {
  return [decode, next = std::make_shared<const JsonBodyHandler<Body>>(std::move(next))](
             const AppState& state, Request request) {
    return detail::run_json_route<Body>(decode, next, state, std::move(request));
  };
}

}  // namespace engine
