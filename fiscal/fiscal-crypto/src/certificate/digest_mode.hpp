#pragma once

#include <string_view>

#include <openssl/evp.h>

namespace fiscal::detail {

// What one choice of digest means for the element digest, the RSA signature and the algorithm
// identifiers written into SignedInfo.
struct DigestMode {
  const EVP_MD* (*hash)();
  std::string_view signature_method;
  std::string_view digest_method;
  std::string_view name;  // in the signing failure's message
};

inline const DigestMode& digest_mode(bool use_sha256) {
  static constexpr DigestMode kSha1{EVP_sha1, "http://www.w3.org/2000/09/xmldsig#rsa-sha1",
                                    "http://www.w3.org/2000/09/xmldsig#sha1", "RSA-SHA1"};
  static constexpr DigestMode kSha256{EVP_sha256,
                                      "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256",
                                      "http://www.w3.org/2001/04/xmlenc#sha256", "RSA-SHA256"};
  return use_sha256 ? kSha256 : kSha1;
}

}  // namespace fiscal::detail
