#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/beast/http.hpp>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/app_state.hpp"

namespace engine {

namespace asio = boost::asio;
namespace http = boost::beast::http;

using RequestHeader = http::request_header<>;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// A route's handler: it gets the one shared state, which outlives every request, and the whole
// request. Handlers are coroutines that keep the reference, so a wrapper passes on the reference
// it was given, never a copy of its own.
using Handler = std::function<asio::awaitable<Response>(const AppState&, Request)>;

// The largest request body any route reads: 14 MiB.
inline constexpr std::uint64_t kBodyLimitBytes = 14'680'064;

Response empty_response(http::status status);
Response text_response(http::status status, std::string text);
Response json_response(std::string json);

// The path of a request target: the query string is not part of it, and an empty path is "/".
std::string_view request_path(std::string_view target);

}  // namespace engine
