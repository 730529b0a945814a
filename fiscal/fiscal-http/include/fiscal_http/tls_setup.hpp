#pragma once

#include <curl/curl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "fiscal_crypto/certificate/pfx.hpp"
#include "fiscal_http/trust_store_cache.hpp"

namespace fiscal::http {

// A client certificate with its key and the chain presented after it, opened once and shared by
// the connections that present it. The key is freed (and its parts cleared by the TLS library)
// when the last holder lets go.
struct TlsIdentity {
  // Names the identity in the keys of kept connections: a digest of what it was opened from,
  // so that the same archive opened again finds the connections it made.
  std::array<unsigned char, 32> digest{};
  PrivateKeyHandle key;
  CertificateHandle certificate;
  std::vector<CertificateHandle> chain;  // in the archive's order
};

// What a transfer's TLS contexts are given when curl makes them: the authorities they trust (as
// a store shared through the loop's cache) and the identity they present.
struct TlsSetup {
  TrustSources trust;
  std::shared_ptr<const TlsIdentity> identity;
  TrustStoreCache* stores = nullptr;  // the loop's; set when the loop takes the transfer over
  std::string error;                  // why a context could not be set up
};

// curl's CURLOPT_SSL_CTX_FUNCTION for a transfer whose CURLOPT_SSL_CTX_DATA is its TlsSetup:
// the shared store of its trust sources, chain helpers offered after what the server sent, and
// the identity presented as curl would present the same archive.
CURLcode set_up_tls_context(CURL* easy, void* ssl_ctx, void* tls_setup);

}  // namespace fiscal::http
