#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/beast/http.hpp>
#include <cstdint>
#include <string>

namespace engine {

namespace asio = boost::asio;
namespace http = boost::beast::http;

using RequestHeader = http::request_header<>;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// The largest request body any route reads: 14 MiB.
inline constexpr std::uint64_t kBodyLimitBytes = 14'680'064;

Response empty_response(http::status status);
Response text_response(http::status status, std::string text);
Response json_response(std::string json);

// The path of a request target: the query string is not part of it, and an empty path is "/".
std::string_view request_path(std::string_view target);

}  // namespace engine
