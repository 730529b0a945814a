/*
 * Sends requests to the backend over one shared transfer loop. build fixes the timeouts, body cap
 * and proxies once; send then checks a request's URL and headers and runs the exchange, and
 * join_api_url makes the URLs that callers pass in. Failures come back as values.
 */
#include "engine/backend_client.hpp"

#include "fiscal_http/url.hpp"

namespace engine {
namespace {

using fiscal::http::HttpFailure;

// Connect and total bounds of our own: a hung backend must not hold a request for ever.
constexpr std::chrono::seconds kBackendConnectTimeout{10};
constexpr std::chrono::seconds kBackendTotalTimeout{120};
constexpr std::size_t kBackendMaxBodyBytes = 256u * 1024 * 1024;

// Bytes are read as unsigned: were char signed, UTF-8 bytes from 0x80 up would compare below 0x20
// and be refused.
bool has_control_bytes(std::string_view text, bool allow_tab) {
  for (unsigned char c : text)
    if ((c < 0x20 && !(allow_tab && c == '\t')) || c == 0x7F) return true;
  return false;
}

}  // namespace

fiscal::http::ProxySettings proxy_settings(const Environment& env) {
  // The upper-case name wins when both are set.
  return {env.first_set({"HTTP_PROXY", "http_proxy"}),
          env.first_set({"HTTPS_PROXY", "https_proxy"}), env.first_set({"ALL_PROXY", "all_proxy"}),
          env.first_set({"NO_PROXY", "no_proxy"})};
}

std::shared_ptr<BackendClient> BackendClient::build(
    const Environment& env, std::shared_ptr<fiscal::http::CurlMultiLoop> loop) {
  fiscal::http::HttpClientSettings settings;
  settings.connect_timeout = kBackendConnectTimeout;
  settings.total_timeout = kBackendTotalTimeout;
  settings.max_body_bytes = kBackendMaxBodyBytes;
  settings.tls12_at_least = false;
  settings.proxies = proxy_settings(env);
  settings.reuse = fiscal::http::ConnectionReuse::shared;
  return std::make_shared<BackendClient>(std::move(loop), std::move(settings));
}

BackendClient::BackendClient(std::shared_ptr<fiscal::http::CurlMultiLoop> loop,
                             fiscal::http::HttpClientSettings settings)
    : loop_(std::move(loop)), settings_(std::move(settings)) {}

boost::asio::awaitable<fiscal::Result<fiscal::http::HttpAnswer, HttpFailure>> BackendClient::send(
    fiscal::http::HttpRequest request) const {
  return send(std::move(request), settings_.total_timeout);
}

boost::asio::awaitable<fiscal::Result<fiscal::http::HttpAnswer, HttpFailure>> BackendClient::send(
    fiscal::http::HttpRequest request, std::chrono::milliseconds total_timeout) const {
  // A line break in the URL or a header could start another header line, so the request is refused
  // before any transfer begins. Tabs pass in headers only.
  if (has_control_bytes(request.url, false))
    co_return fiscal::err(HttpFailure{HttpFailure::Stage::Send, "URL holds control characters"});
  for (const auto& header : request.headers) {
    if (has_control_bytes(header, true))
      co_return fiscal::err(
          HttpFailure{HttpFailure::Stage::Send, "header value holds control characters"});
  }
  // settings_ is common to every send, so the caller's limit goes into a copy, which lives in the
  // coroutine's frame until the exchange ends. The connect timeout stays as built.
  fiscal::http::HttpClientSettings settings = settings_;
  settings.total_timeout = total_timeout;
  co_return co_await fiscal::http::http_exchange(*loop_, settings, std::move(request));
}

std::string join_api_url(std::string_view base, std::string_view path) {
  // "base/" with "v1" or "/v1" gives "base/v1"; an empty path gives "base/".
  std::string url(fiscal::http::without_trailing_slashes(base));
  if (path.empty() || path.front() != '/') url += '/';
  url += path;
  return url;
}

}  // namespace engine
