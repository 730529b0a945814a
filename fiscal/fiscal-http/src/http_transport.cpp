#include "fiscal_http/http_transport.hpp"

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <boost/asio/use_awaitable.hpp>

namespace fiscal::http {
namespace {

// Verifies the server's chain with the helpers offered after what the server sent, as
// untrusted certificates: they can fill a gap in the chain but never end it.
int verify_with_chain_helpers(X509_STORE_CTX* context, void* user) {
  const auto* trust = static_cast<const TlsTrust*>(user);
  STACK_OF(X509)* sent = X509_STORE_CTX_get0_untrusted(context);
  STACK_OF(X509)* offered = sent != nullptr ? sk_X509_dup(sent) : sk_X509_new_null();
  if (offered == nullptr) return 0;
  for (const auto& helper : trust->chain_helpers()) sk_X509_push(offered, helper.get());
  X509_STORE_CTX_set0_untrusted(context, offered);
  const int verified = X509_verify_cert(context);
  // The built chain holds references of its own; the borrowed stack goes back as it was.
  X509_STORE_CTX_set0_untrusted(context, sent);
  sk_X509_free(offered);
  return verified;
}

// Presents the identity as curl would present the same archive: certificate, key, their match,
// and the chain as extra certificates (and client CA names), last of the archive's first.
bool present_identity(SSL_CTX* context, const TlsIdentity& identity) {
  if (SSL_CTX_use_certificate(context, identity.certificate.get()) != 1 ||
      SSL_CTX_use_PrivateKey(context, identity.key.get()) != 1 ||
      SSL_CTX_check_private_key(context) != 1)
    return false;
  for (auto member = identity.chain.rbegin(); member != identity.chain.rend(); ++member) {
    if (SSL_CTX_add_client_CA(context, member->get()) != 1) return false;
    X509_up_ref(member->get());
    if (SSL_CTX_add_extra_chain_cert(context, member->get()) != 1) {
      X509_free(member->get());
      return false;
    }
  }
  return true;
}

// Sets up each TLS context curl makes for the transfer. curl loads no authority itself (its
// built-in locations are among the transfer's trust sources); when the server's first bytes
// arrive it sets its verification flags on the context's store, the shared one, the same flags
// for every transfer.
CURLcode set_up_tls_context(CURL*, void* ssl_ctx, void* user) {
  auto* tls = static_cast<TlsSetup*>(user);
  auto* context = static_cast<SSL_CTX*>(ssl_ctx);
  if (tls->stores == nullptr) return CURLE_SSL_CACERT_BADFILE;
  auto store = tls->stores->store_for(tls->trust);
  if (!store) {
    tls->error = std::move(store).error();
    return CURLE_SSL_CACERT_BADFILE;
  }
  SSL_CTX_set1_cert_store(context, store->get());
  const auto& extra = tls->trust.extra;
  if (extra && !extra->chain_helpers().empty())
    SSL_CTX_set_cert_verify_callback(context, verify_with_chain_helpers,
                                     const_cast<TlsTrust*>(extra.get()));
  if (tls->identity && !present_identity(context, *tls->identity)) {
    tls->error = "could not load the client certificate: " + openssl_error_text();
    return CURLE_SSL_CERTPROBLEM;
  }
  return CURLE_OK;
}

std::optional<std::string> curl_location(CURL* easy, CURLINFO which) {
  char* location = nullptr;
  if (curl_easy_getinfo(easy, which, &location) != CURLE_OK || location == nullptr)
    return std::nullopt;
  return std::string(location);
}

struct UrlParts {
  std::string scheme;
  std::string host;
};

std::optional<UrlParts> split_url(const std::string& url) {
  CURLU* handle = curl_url();
  std::optional<UrlParts> parts;
  if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK)
      parts = UrlParts{scheme, host};
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(handle);
  return parts;
}

bool is_loopback_host(const std::string& host) {
  return host == "localhost" || host == "[::1]" || host == "::1" || host.starts_with("127.");
}

void apply_proxies(CURL* easy, const ProxySettings& proxies, const std::string& url) {
  const auto parts = split_url(url);
  std::optional<std::string> proxy;
  if (parts && !is_loopback_host(parts->host)) {
    proxy = parts->scheme == "https" ? proxies.https : proxies.http;
    if (!proxy) proxy = proxies.all;
  }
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
  if (!settings.reuse_connections) {
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
  }
  apply_proxies(easy, settings.proxies, request.url);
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
