#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/environment.hpp"
#include "fiscal_core/result.hpp"
#include "fiscal_http/http_transport.hpp"

namespace engine {

// The one client for every monitor-backend call: it pools connections, follows no redirect
// (the internal key must not reach another host) and bounds every wait.
class BackendClient {
 public:
  // The client with the settings `env` gives, its transfers on `loop`.
  static std::shared_ptr<BackendClient> build(const Environment& env,
                                              std::shared_ptr<fiscal::http::CurlMultiLoop> loop);
  BackendClient(std::shared_ptr<fiscal::http::CurlMultiLoop> loop,
                fiscal::http::HttpClientSettings settings);

  // A request whose URL or header values hold control bytes fails as Send before it leaves.
  boost::asio::awaitable<fiscal::Result<fiscal::http::HttpAnswer, fiscal::http::HttpFailure>> send(
      fiscal::http::HttpRequest request) const;
  // The same with a total bound of the caller's own in place of the client's.
  boost::asio::awaitable<fiscal::Result<fiscal::http::HttpAnswer, fiscal::http::HttpFailure>> send(
      fiscal::http::HttpRequest request, std::chrono::milliseconds total_timeout) const;

  // The transfer loop, shared with the SEFAZ clients that requests build.
  const std::shared_ptr<fiscal::http::CurlMultiLoop>& loop() const { return loop_; }

 private:
  std::shared_ptr<fiscal::http::CurlMultiLoop> loop_;
  fiscal::http::HttpClientSettings settings_;
};

// HTTP_PROXY, HTTPS_PROXY, ALL_PROXY and NO_PROXY, each also in lower case.
fiscal::http::ProxySettings proxy_settings(const Environment& env);

// The base without its trailing slashes, then the path with exactly the slashes it has (one
// is added in front when it has none).
std::string join_api_url(std::string_view base, std::string_view path);

}  // namespace engine
