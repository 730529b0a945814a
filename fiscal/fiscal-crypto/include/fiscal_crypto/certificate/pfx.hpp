#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/types.h>

#include "fiscal_core/result.hpp"
#include "fiscal_crypto/certificate/secret.hpp"

namespace fiscal {

// A company's A1 certificate opened for signing and for TLS. Owns copies of everything; the key,
// the archive and the passphrase are wiped when it is dropped.
struct PfxMaterial {
  SecretText private_key_pem;   // unencrypted PKCS#8 PEM
  std::string certificate_pem;  // the certificate paired with the key; the chain is not kept
  SecretBytes pfx_bytes;        // the archive exactly as given to load_pfx
  SecretText passphrase;        // exactly as given, untrimmed
};

struct OpenSslHandleFree {
  void operator()(EVP_PKEY* key) const;
  void operator()(X509* certificate) const;
};
using PrivateKeyHandle = std::unique_ptr<EVP_PKEY, OpenSslHandleFree>;
using CertificateHandle = std::unique_ptr<X509, OpenSslHandleFree>;

// What PKCS12_parse yields, each part possibly absent; the chain in the parser's order.
struct ParsedPfx {
  PrivateKeyHandle private_key;
  CertificateHandle certificate;
  std::vector<CertificateHandle> chain;
};

// One archive opened for a SEFAZ client from a single parse: the key, certificate and chain
// handles, and the archive re-created from them (what normalize_pfx gives), so that signing, the
// TLS identity check and the HTTPS client need not parse it again.
struct OpenedPfx {
  ParsedPfx parsed;  // key and certificate always present
  SecretBytes normalized;
};

// normalize_pfx's steps and failures, keeping what the parse yielded.
Result<OpenedPfx> open_pfx(std::span<const unsigned char> archive, std::string_view passphrase);

// The key and certificate of a parsed archive as PEM, with copies of `archive` and the
// passphrase; the failures of load_pfx's export steps.
Result<PfxMaterial> pfx_material(const ParsedPfx& parsed, std::span<const unsigned char> archive,
                                 std::string_view passphrase);

// Re-creates the archive with the library's current protection (PBES2/PBKDF2 AES-256-CBC, a
// SHA-256 MAC, 2048 iterations, empty friendly names), so that TLS stacks without the legacy
// algorithms accept what a legacy RC2-40 archive carried. Same passphrase, same key, certificate
// and chain (in order).
Result<SecretBytes> normalize_pfx(std::span<const unsigned char> archive,
                                  std::string_view passphrase);

// Normalises the archive, then parses the normalised one.
Result<ParsedPfx> parse_pfx_der(std::span<const unsigned char> archive,
                                std::string_view passphrase);

// The key and certificate as PEM for the signer, and the archive for the HTTPS client.
Result<PfxMaterial> load_pfx(std::span<const unsigned char> archive, std::string_view passphrase);

// Drains this thread's OpenSSL error queue, oldest first, into one line:
// "error:CODE:lib:func:reason:file:line:data" joined by ", "; "OpenSSL error" when empty.
std::string openssl_error_text();

// Process-wide one-time set-ups; a thread arriving while one runs waits for it to finish.
void library_init_once();
// Loads the "legacy" provider beside the default one; a failed load is not retried, and legacy
// archives then fail with their own message.
void legacy_provider_once();

}  // namespace fiscal
