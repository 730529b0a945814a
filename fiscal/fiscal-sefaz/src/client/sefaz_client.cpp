/*
 * Turns a company's archive into an identity, an identity into an HTTPS client, and sends SOAP
 * requests through that client. Opening parses the archive and tries its key and certificates in a
 * throwaway TLS context before anything is shared. The client combines the identity's TLS part
 * with the caller's timeouts, proxies and trust settings. Posting resolves the address against the
 * optional base URL, awaits the transfer loop and turns transport failures and non-2xx answers
 * into network errors.
 */
#include "fiscal_sefaz/client/sefaz_client.hpp"

#include <openssl/ssl.h>

#include "fiscal_core/text.hpp"
#include "fiscal_http/http_status.hpp"
#include "fiscal_http/url.hpp"
#include "fiscal_sefaz/client/identity_digest.hpp"
#include "fiscal_sefaz/client/sefaz_trust.hpp"

namespace fiscal::sefaz {
namespace {

// Loads the opened archive's key, certificate and chain into a TLS context the way the HTTPS
// client will: key, certificate, their match and the chain. The text is OpenSSL's description
// of what failed.
std::optional<std::string> tls_identity_problem(const ParsedPfx& parsed) {
  // Used for the check alone; the smart pointer frees it on every return path.
  const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()),
                                                                  SSL_CTX_free);
  // The match check compares the certificate and key already loaded into the context, so it has to
  // come last.
  if (!context || SSL_CTX_use_certificate(context.get(), parsed.certificate.get()) != 1 ||
      SSL_CTX_use_PrivateKey(context.get(), parsed.private_key.get()) != 1 ||
      SSL_CTX_check_private_key(context.get()) != 1)
    return openssl_error_text();
  for (const auto& member : parsed.chain) {
    // The add1 call takes a reference of its own, so the parsed chain keeps its members and can
    // still be moved into the identity afterwards.
    if (SSL_CTX_add1_chain_cert(context.get(), member.get()) != 1) return openssl_error_text();
  }
  return std::nullopt;
}

}  // namespace

// The archive is parsed once: the key, certificate and chain it yields serve the PEM texts of
// the signer, the prepared signing key, the TLS identity check and every connection's identity.
Result<std::shared_ptr<const SefazIdentity>> open_sefaz_identity(
    std::span<const unsigned char> archive, std::string_view passphrase) {
  auto opened = open_pfx(archive, passphrase);
  if (!opened) return err(std::move(opened).error());
  auto material = pfx_material(opened->parsed, opened->normalized.value(), passphrase);
  if (!material) return err(std::move(material).error());
  // This check and the signing key below read the parsed key and certificates, so both must run
  // before those are moved into the TLS identity.
  if (auto problem = tls_identity_problem(opened->parsed))
    return err(FiscalError::certificate("Failed to load PFX identity: " + *problem));

  // A key that cannot sign (not RSA) is left out: signing then reports why, from the PEM texts.
  std::optional<SigningKey> signing_key;
  if (auto key = SigningKey::from_key(opened->parsed.private_key.get(), material->certificate_pem))
    signing_key = std::move(*key);
  auto tls = std::make_shared<http::TlsIdentity>();
  // The same digest that the identity cache uses as its key, so a changed archive or passphrase
  // also gets a new name for its connections.
  tls->digest = identity_digest(archive, passphrase);
  tls->key = std::move(opened->parsed.private_key);
  tls->certificate = std::move(opened->parsed.certificate);
  tls->chain = std::move(opened->parsed.chain);
  return std::make_shared<const SefazIdentity>(
      SefazIdentity{std::move(*material), std::move(signing_key), std::move(tls)});
}

Result<SefazClient> new_sefaz_http_client(std::shared_ptr<const SefazIdentity> identity,
                                          SefazClientOptions options) {
  if (!options.loop)
    return err(FiscalError::network("Failed to build HTTP client: no transfer loop"));
  if (!identity) return err(FiscalError::certificate("Failed to build HTTP client: no identity"));
  // The built-in trust is loaded only when the caller supplied none, and failure to load it is
  // reported as a network error, not as a certificate error.
  if (!options.built_in_trust) {
    auto trust = builtin_sefaz_trust();
    if (!trust)
      return err(FiscalError::network("Failed to build HTTP client: " + trust.error().display()));
    options.built_in_trust = std::move(*trust);
  }

  http::HttpClientSettings transport;
  transport.connect_timeout = options.connect_timeout;
  transport.total_timeout = options.total_timeout;
  transport.max_body_bytes = options.max_body_bytes;
  transport.tls12_at_least = true;
  transport.extra_ca_file = std::move(options.extra_ca_file);
  transport.extra_trust = std::move(options.built_in_trust);
  transport.proxies = std::move(options.proxies);
  // Connections are kept per identity: a connection authenticated with one company's certificate
  // must not carry another company's request.
  transport.reuse = http::ConnectionReuse::per_identity;
  // Has to be read before the return statement moves the identity pointer away.
  transport.identity = identity->tls;
  return SefazClient{std::move(identity), std::move(transport), std::move(options.loop),
                     std::move(options.base_url), std::move(options.clock)};
}

Result<SefazClient> new_sefaz_http_client(std::span<const unsigned char> archive,
                                          std::string_view passphrase, SefazClientOptions options) {
  auto identity = open_sefaz_identity(archive, passphrase);
  if (!identity) return err(std::move(identity).error());
  return new_sefaz_http_client(std::move(*identity), std::move(options));
}

std::string resolve_sefaz_address(const SefazClient& client, std::string_view address) {
  if (!client.base_url) return std::string(address);
  // The path of an absolute address begins at the first "/" after "scheme://".
  const auto authority = address.find("://");
  const auto path_start =
      authority == std::string_view::npos ? 0 : address.find('/', authority + 3);
  // The path brings its own leading slash, so the base gives up its trailing ones to avoid a
  // double slash. An absolute address without a path resolves to the base alone.
  std::string base(http::without_trailing_slashes(*client.base_url));
  if (path_start == std::string_view::npos) return base;
  return base + std::string(address.substr(path_start));
}

boost::asio::awaitable<Result<std::string>> post_soap(const SefazClient& client,
                                                      std::string address, std::string action,
                                                      std::string envelope) {
  http::HttpRequest request;
  request.url = resolve_sefaz_address(client, address);
  // SOAP 1.2 carries the action as a parameter of the content type, where SOAP 1.1 used a separate
  // SOAPAction header.
  request.headers.push_back("Content-Type: application/soap+xml;charset=utf-8;action=\"" + action +
                            "\"");
  request.body = std::move(envelope);
  auto answer = co_await http::http_exchange(*client.loop, client.transport, std::move(request));
  if (!answer) {
    const http::HttpFailure& failure = answer.error();
    // The two messages tell a request that failed while being sent from an answer that broke off
    // while being read.
    if (failure.stage == http::HttpFailure::Stage::Send)
      co_return err(FiscalError::network(failure.description));
    co_return err(FiscalError::network("Failed to read response body: " + failure.description));
  }
  // Decoded before the status is tested, so that the error message for a refused request is valid
  // UTF-8 too.
  std::string body = decode_utf8_lossy(answer->body);
  // A SOAP fault sent with status 500 therefore never reaches a reply parser; its text ends up
  // inside the network error.
  if (answer->status < 200 || answer->status > 299)
    co_return err(FiscalError::network("SEFAZ returned HTTP " +
                                       http::http_status_text(answer->status) + ": " + body));
  co_return body;
}

}  // namespace fiscal::sefaz
