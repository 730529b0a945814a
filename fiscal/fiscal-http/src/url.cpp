/*
 * Splits addresses with curl's own URL parser, to build the origin that keys connection reuse and
 * to pick the proxy for a request.
 */
#include "fiscal_http/url.hpp"

#include <curl/curl.h>

namespace fiscal::http {
namespace {

struct UrlParts {
  std::string scheme;
  std::string host;
  std::string port;
};

std::optional<UrlParts> split_url(const std::string& url) {
  CURLU* handle = curl_url();
  std::optional<UrlParts> parts;
  if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    // The default-port flag fills in the scheme's port when the address has none, so an https
    // address gives the same parts with or without ":443".
    if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
      parts = UrlParts{scheme, host, port};
    // A part not reached by the short-circuit is still null, which curl_free accepts.
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(handle);
  return parts;
}

bool is_loopback_host(const std::string& host) {
  return host == "localhost" || host == "[::1]" || host == "::1" || host.starts_with("127.");
}

}  // namespace

std::string_view without_trailing_slashes(std::string_view url) {
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  return url;
}

std::optional<std::string> url_origin(const std::string& url) {
  const auto parts = split_url(url);
  if (!parts) return std::nullopt;
  return parts->scheme + "://" + parts->host + ":" + parts->port;
}

std::optional<std::string> choose_proxy(const ProxySettings& proxies, const std::string& url) {
  const auto parts = split_url(url);
  if (!parts || is_loopback_host(parts->host)) return std::nullopt;
  // The scheme's own proxy wins over the general one; a value that is set but empty still counts
  // as set.
  auto proxy = parts->scheme == "https" ? proxies.https : proxies.http;
  return proxy ? proxy : proxies.all;
}

}  // namespace fiscal::http
