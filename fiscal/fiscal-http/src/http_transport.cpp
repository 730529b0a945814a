#include "fiscal_http/http_transport.hpp"

#include <boost/asio/use_awaitable.hpp>

#include "fiscal_http/url.hpp"

namespace fiscal::http {
namespace {

std::optional<std::string> curl_location(CURL* easy, CURLINFO which) {
  char* location = nullptr;
  if (curl_easy_getinfo(easy, which, &location) != CURLE_OK || location == nullptr)
    return std::nullopt;
  return std::string(location);
}

void add_to_key(std::string& key, std::string_view part) {
  key += std::to_string(part.size());
  key += ':';
  key += part;
}

// What a kept connection must share with a transfer to carry it, beside the trust sources and
// their files' state (which the loop adds): peer, proxy and the identity presented.
std::string pool_key(const HttpClientSettings& settings, const std::string& origin,
                     const std::optional<std::string>& proxy) {
  std::string key;
  add_to_key(key, origin);
  add_to_key(key, proxy.value_or(""));
  add_to_key(key, proxy ? settings.proxies.no_proxy.value_or("") : "");
  if (settings.identity) {
    const auto& digest = settings.identity->digest;
    key.append(reinterpret_cast<const char*>(digest.data()), digest.size());
  }
  return key;
}

void apply_proxy(CURL* easy, const std::optional<std::string>& proxy,
                 const ProxySettings& proxies) {
  // An empty proxy stops curl from reading the environment on its own.
  curl_easy_setopt(easy, CURLOPT_PROXY, proxy ? proxy->c_str() : "");
  if (proxy && proxies.no_proxy) curl_easy_setopt(easy, CURLOPT_NOPROXY, proxies.no_proxy->c_str());
}

}  // namespace

HttpFailure::Stage failure_stage(const TransferOutcome& outcome) {
  if (outcome.body_limit_exceeded) return HttpFailure::Stage::BodyTooLarge;
  return outcome.status != 0 ? HttpFailure::Stage::ReadBody : HttpFailure::Stage::Send;
}

Result<std::unique_ptr<Transfer>, HttpFailure> prepare_transfer(const HttpClientSettings& settings,
                                                                HttpRequest request) {
  auto transfer = std::make_unique<Transfer>();
  transfer->easy.reset(curl_easy_init());
  if (!transfer->easy) return err(HttpFailure{HttpFailure::Stage::Send, "curl_easy_init failed"});
  CURL* easy = transfer->easy.get();
  transfer->request_body = std::move(request.body);
  transfer->max_body_bytes = settings.max_body_bytes;

  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  if (request.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->request_body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer->request_body.size()));
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  curl_slist* headers = nullptr;
  for (const auto& header : request.headers) headers = curl_slist_append(headers, header.c_str());
  headers = curl_slist_append(headers, "Expect:");  // send the body at once, no 100-continue
  transfer->headers.reset(headers);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(settings.connect_timeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.total_timeout.count()));
  transfer->connect_timeout = settings.connect_timeout;
  transfer->total_timeout = settings.total_timeout;
  curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(easy, CURLOPT_TCP_KEEPIDLE, 15L);
  curl_easy_setopt(easy, CURLOPT_TCP_KEEPINTVL, 15L);
  curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, 90L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (settings.tls12_at_least)
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  transfer->stop_at_success_status = request.stop_at_success_status;
  // A proxy's answer to CONNECT is not the peer's status.
  if (request.stop_at_success_status) curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  // The authorities curl would load from its built-in locations are loaded once into a store
  // shared by every connection that trusts the same set, instead of at each connection; the
  // identity is presented from the handles opened once, instead of parsing its archive again.
  TlsSetup& tls = transfer->tls;
  tls.trust.system_file = curl_location(easy, CURLINFO_CAINFO);
  tls.trust.system_directory = curl_location(easy, CURLINFO_CAPATH);
  tls.trust.extra_file = settings.extra_ca_file;
  tls.trust.extra = settings.extra_trust;
  tls.identity = settings.identity;
  curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  // Without locations curl would hand every transfer of the loop the store of the first one it
  // saw: its own cache stays off.
  curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, set_up_tls_context);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &tls);
  const auto proxy = choose_proxy(settings.proxies, request.url);
  apply_proxy(easy, proxy, settings.proxies);
  if (settings.reuse == ConnectionReuse::per_identity) {
    // An address that does not parse fails in curl as it would anyway; its key is the address.
    transfer->origin = url_origin(request.url).value_or(request.url);
    transfer->pool_key = pool_key(settings, transfer->origin, proxy);
  }
  return transfer;
}

boost::asio::awaitable<Result<HttpAnswer, HttpFailure>> http_exchange(
    CurlMultiLoop& loop, const HttpClientSettings& settings, HttpRequest request) {
  auto transfer = prepare_transfer(settings, std::move(request));
  if (!transfer) co_return err(std::move(transfer).error());
  TransferOutcome outcome =
      co_await async_run_transfer(loop, std::move(*transfer), boost::asio::use_awaitable);
  if (outcome.stopped_at_success_status) co_return HttpAnswer{outcome.status, {}};
  if (outcome.code != CURLE_OK) {
    const auto stage = failure_stage(outcome);
    std::string description =
        stage == HttpFailure::Stage::BodyTooLarge
            ? "response body exceeds " + std::to_string(settings.max_body_bytes) + " bytes"
            : std::move(outcome.error);
    co_return err(HttpFailure{stage, std::move(description), outcome.status,
                              outcome.code == CURLE_OPERATION_TIMEDOUT});
  }
  co_return HttpAnswer{outcome.status, std::move(outcome.body)};
}

}  // namespace fiscal::http
