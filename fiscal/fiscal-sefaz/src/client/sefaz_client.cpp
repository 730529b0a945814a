#include "fiscal_sefaz/client/sefaz_client.hpp"

#include <openssl/pkcs12.h>
#include <openssl/ssl.h>

#include "fiscal_core/text.hpp"
#include "fiscal_http/http_status.hpp"

namespace fiscal::sefaz {
namespace {

// Loads the archive into a TLS context the way the HTTPS client will: key, certificate,
// their match and the chain. The text is OpenSSL's description of what failed.
std::optional<std::string> tls_identity_problem(const SecretBytes& archive,
                                                const SecretText& passphrase) {
  const unsigned char* cursor = archive.data();
  PKCS12* p12 = d2i_PKCS12(nullptr, &cursor, static_cast<long>(archive.size()));
  if (p12 == nullptr) return openssl_error_text();
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  STACK_OF(X509)* chain = nullptr;
  std::optional<std::string> problem;
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  if (PKCS12_parse(p12, passphrase.value().c_str(), &key, &certificate, &chain) != 1) {
    problem = openssl_error_text();
  } else if (key == nullptr || certificate == nullptr) {
    problem = "the archive lacks a private key or its certificate";
  } else if (context == nullptr || SSL_CTX_use_certificate(context, certificate) != 1 ||
             SSL_CTX_use_PrivateKey(context, key) != 1 || SSL_CTX_check_private_key(context) != 1) {
    problem = openssl_error_text();
  } else {
    for (int i = 0; chain != nullptr && i < sk_X509_num(chain) && !problem; ++i) {
      if (SSL_CTX_add1_chain_cert(context, sk_X509_value(chain, i)) != 1)
        problem = openssl_error_text();
    }
  }
  SSL_CTX_free(context);
  sk_X509_pop_free(chain, X509_free);
  X509_free(certificate);
  EVP_PKEY_free(key);
  PKCS12_free(p12);
  return problem;
}

}  // namespace

Result<SefazClient> new_sefaz_http_client(std::span<const unsigned char> archive,
                                          std::string_view passphrase, SefazClientOptions options) {
  auto normalized = normalize_pfx(archive, passphrase);
  if (!normalized) return err(std::move(normalized).error());
  auto material = load_pfx(normalized->value(), passphrase);
  if (!material) return err(std::move(material).error());

  auto identity = std::make_shared<http::TlsIdentity>();
  identity->pkcs12 = std::move(*normalized);
  identity->passphrase = SecretText(std::string(passphrase));
  if (auto problem = tls_identity_problem(identity->pkcs12, identity->passphrase))
    return err(FiscalError::certificate("Failed to load PFX identity: " + *problem));
  if (!options.loop)
    return err(FiscalError::network("Failed to build HTTP client: no transfer loop"));

  http::HttpClientSettings transport;
  transport.connect_timeout = options.connect_timeout;
  transport.total_timeout = options.total_timeout;
  transport.max_body_bytes = options.max_body_bytes;
  transport.tls12_at_least = true;
  transport.extra_ca_file = std::move(options.extra_ca_file);
  transport.proxies = std::move(options.proxies);
  transport.reuse_connections = false;
  transport.identity = std::move(identity);
  std::optional<SigningKey> signing_key;
  if (auto key = SigningKey::from_pem(material->private_key_pem.view(), material->certificate_pem))
    signing_key = std::move(*key);
  return SefazClient{std::move(*material),        std::move(signing_key),
                     std::move(transport),        std::move(options.loop),
                     std::move(options.base_url), std::move(options.clock)};
}

std::string resolve_sefaz_address(const SefazClient& client, std::string_view address) {
  if (!client.base_url) return std::string(address);
  // The path of an absolute address begins at the first "/" after "scheme://".
  const auto authority = address.find("://");
  const auto path_start =
      authority == std::string_view::npos ? 0 : address.find('/', authority + 3);
  std::string base = *client.base_url;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (path_start == std::string_view::npos) return base;
  return base + std::string(address.substr(path_start));
}

boost::asio::awaitable<Result<std::string>> post_soap(const SefazClient& client,
                                                      std::string address, std::string action,
                                                      std::string envelope) {
  http::HttpRequest request;
  request.url = resolve_sefaz_address(client, address);
  request.headers.push_back("Content-Type: application/soap+xml;charset=utf-8;action=\"" + action +
                            "\"");
  request.body = std::move(envelope);
  auto answer = co_await http::http_exchange(*client.loop, client.transport, std::move(request));
  if (!answer) {
    const http::HttpFailure& failure = answer.error();
    if (failure.stage == http::HttpFailure::Stage::Send)
      co_return err(FiscalError::network(failure.description));
    co_return err(FiscalError::network("Failed to read response body: " + failure.description));
  }
  std::string body = decode_utf8_lossy(answer->body);
  if (answer->status < 200 || answer->status > 299)
    co_return err(FiscalError::network("SEFAZ returned HTTP " +
                                       http::http_status_text(answer->status) + ": " + body));
  co_return body;
}

}  // namespace fiscal::sefaz
