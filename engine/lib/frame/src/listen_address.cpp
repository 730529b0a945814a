/*
 * Picks the listen address from the environment and converts between the text form and a TCP
 * endpoint. Selection does not check the text, so a malformed setting shows up only when it is
 * parsed.
 */
#include "engine/listen_address.hpp"

#include <arpa/inet.h>

#include <charconv>

namespace engine {
namespace {

constexpr std::string_view kSyntaxError = "invalid socket address syntax";

bool parse_port(std::string_view text, unsigned short& port) {
  // At most five digits keep the value at 99999 or less, so it cannot overflow before the range
  // check. "00080" is read as 80, and port 0 is accepted.
  if (text.empty() || text.size() > 5) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  unsigned value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value > 65535) return false;
  port = static_cast<unsigned short>(value);
  return true;
}

}  // namespace

std::string select_listen_address(const Environment& env) {
  return env.first_set({"FISCAL_DOCUMENTS_ENGINE_ADDR", "REMOTE_ENGINE_NFE_ADDR"})
      .value_or(std::string(kDefaultListenAddress));
}

fiscal::Result<boost::asio::ip::tcp::endpoint, std::string> parse_socket_address(
    std::string_view text) {
  namespace ip = boost::asio::ip;
  const auto fail = [] { return fiscal::err(std::string(kSyntaxError)); };
  // The last colon is the separator because an IPv6 host holds colons itself. "[::1]:5010" splits
  // into "[::1]" and 5010; without brackets, "::1:5010" leaves "::1", which fails as IPv4.
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return fail();
  unsigned short port = 0;
  if (!parse_port(text.substr(colon + 1), port)) return fail();
  std::string host(text.substr(0, colon));

  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
    ip::address_v6::bytes_type bytes{};
    // inet_pton writes the bytes in network order, as the address constructor expects them.
    if (inet_pton(AF_INET6, host.c_str(), bytes.data()) != 1) return fail();
    return ip::tcp::endpoint(ip::address_v6(bytes), port);
  }
  ip::address_v4::bytes_type bytes{};
  if (inet_pton(AF_INET, host.c_str(), bytes.data()) != 1) return fail();
  return ip::tcp::endpoint(ip::address_v4(bytes), port);
}

std::string format_socket_address(const boost::asio::ip::tcp::endpoint& endpoint) {
  const auto address = endpoint.address();
  std::string text;
  if (address.is_v6())
    text.append("[").append(address.to_string()).append("]");
  else
    text.append(address.to_string());
  return text.append(":").append(std::to_string(endpoint.port()));
}

}  // namespace engine
