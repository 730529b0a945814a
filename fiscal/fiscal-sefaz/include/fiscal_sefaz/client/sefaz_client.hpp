#pragma once

#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "fiscal_crypto/certificate/pfx.hpp"
#include "fiscal_crypto/certificate/sign.hpp"
#include "fiscal_http/http_transport.hpp"
#include "fiscal_sefaz/request_builders/helpers/utc_clock.hpp"

namespace fiscal::sefaz {

// How the SEFAZ clients of this process reach SEFAZ. The loop is shared; it keeps each
// company's connections in a pool of that company's identity, which no other company's request
// rides.
struct SefazClientOptions {
  std::shared_ptr<http::CurlMultiLoop> loop;
  // Authorities trusted beside the system's and the built-in set (a PEM file).
  std::optional<std::string> extra_ca_file;
  // The built-in anchors and chain helpers; empty means builtin_sefaz_trust().
  std::shared_ptr<const http::TlsTrust> built_in_trust;
  // Replaces scheme, host and port of every SEFAZ address, keeping each service's path.
  std::optional<std::string> base_url;
  http::ProxySettings proxies;
  std::chrono::milliseconds connect_timeout{30'000};
  std::chrono::milliseconds total_timeout{90'000};
  std::size_t max_body_bytes = 64u * 1024 * 1024;
  UtcClock clock = system_utc_clock();
};

// A company's archive opened once: the material and key its clients sign with and the identity
// their transport presents. Shared by the clients built from it; wiped when the last one goes.
struct SefazIdentity {
  PfxMaterial material;
  // Absent when the key cannot sign (not RSA); signing then reports why from the PEM texts.
  std::optional<SigningKey> signing_key;
  std::shared_ptr<const http::TlsIdentity> tls;
};

// One company's HTTPS client: the identity it signs with and presents, shared and never
// copied, and a transport that presents it. Built for one request and dropped with it; the
// connections it used stay kept for the identity's next requests.
struct SefazClient {
  std::shared_ptr<const SefazIdentity> identity;
  http::HttpClientSettings transport;
  std::shared_ptr<http::CurlMultiLoop> loop;
  std::optional<std::string> base_url;
  UtcClock clock;
};

// Normalises and opens the archive, and checks that TLS accepts it as a client identity, so
// that a bad certificate fails here and not at the first request.
Result<std::shared_ptr<const SefazIdentity>> open_sefaz_identity(
    std::span<const unsigned char> archive, std::string_view passphrase);

// A client presenting an identity already opened; fails only without a transfer loop or an
// identity.
Result<SefazClient> new_sefaz_http_client(std::shared_ptr<const SefazIdentity> identity,
                                          SefazClientOptions options);

// open_sefaz_identity, then a client presenting it.
Result<SefazClient> new_sefaz_http_client(std::span<const unsigned char> archive,
                                          std::string_view passphrase, SefazClientOptions options);

// POSTs one SOAP 1.2 envelope and returns the answer's body (invalid UTF-8 replaced).
boost::asio::awaitable<Result<std::string>> post_soap(const SefazClient& client,
                                                      std::string address, std::string action,
                                                      std::string envelope);

// The address as the client reaches it: with a base URL set, its scheme, host and port.
std::string resolve_sefaz_address(const SefazClient& client, std::string_view address);

}  // namespace fiscal::sefaz
