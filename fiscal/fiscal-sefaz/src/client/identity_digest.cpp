/*
 * Hashes an eight-byte length, the archive and the passphrase with SHA-256 in one pass, and
 * compares two digests without stopping at the first difference.
 */
#include "fiscal_sefaz/client/identity_digest.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdint>

namespace fiscal::sefaz {

IdentityDigest identity_digest(std::span<const unsigned char> archive,
                               std::string_view passphrase) {
  IdentityDigest digest{};
  unsigned char length[8];
  auto size = static_cast<std::uint64_t>(archive.size());
  // Writes the length with its lowest byte last, whatever the machine's byte order: 300 becomes
  // six zero bytes, then 1 and 44.
  for (int i = 7; i >= 0; --i, size >>= 8) length[i] = static_cast<unsigned char>(size & 0xff);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
  EVP_DigestUpdate(context, length, sizeof length);
  EVP_DigestUpdate(context, archive.data(), archive.size());
  EVP_DigestUpdate(context, passphrase.data(), passphrase.size());
  EVP_DigestFinal_ex(context, digest.data(), nullptr);
  EVP_MD_CTX_free(context);
  return digest;
}

bool same_digest(const IdentityDigest& a, const IdentityDigest& b) {
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace fiscal::sefaz
