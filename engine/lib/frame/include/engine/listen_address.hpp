#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <string>
#include <string_view>

#include "engine/environment.hpp"
#include "fiscal_core/result.hpp"

namespace engine {

inline constexpr std::string_view kDefaultListenAddress = "127.0.0.1:5010";

// FISCAL_DOCUMENTS_ENGINE_ADDR, else REMOTE_ENGINE_NFE_ADDR, else the default; never trimmed,
// and an empty value is taken as it is.
std::string select_listen_address(const Environment& env);

// "a.b.c.d:port" or "[ipv6]:port"; no host names, no blanks, nothing looked up.
fiscal::Result<boost::asio::ip::tcp::endpoint, std::string> parse_socket_address(
    std::string_view text);

// The standard text form: 127.0.0.1:5010, [::1]:5010.
std::string format_socket_address(const boost::asio::ip::tcp::endpoint& endpoint);

}  // namespace engine
