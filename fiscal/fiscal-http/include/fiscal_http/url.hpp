#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fiscal::http {

// Proxies as the environment gives them; a loopback target never goes through one.
struct ProxySettings {
  std::optional<std::string> http;      // HTTP_PROXY / http_proxy
  std::optional<std::string> https;     // HTTPS_PROXY / https_proxy
  std::optional<std::string> all;       // ALL_PROXY / all_proxy
  std::optional<std::string> no_proxy;  // NO_PROXY / no_proxy
};

// The proxy for `url`: the scheme's own, else the general one; none for a loopback host or a
// URL that does not parse.
std::optional<std::string> choose_proxy(const ProxySettings& proxies, const std::string& url);

// Scheme, host and port of a URL ("https://host:443"), the port spelled out when it is the
// scheme's default; none for a URL that does not parse.
std::optional<std::string> url_origin(const std::string& url);

// A base URL without its trailing slashes, ready for a path that begins with one.
std::string_view without_trailing_slashes(std::string_view url);

}  // namespace fiscal::http
