#include "base64.hpp"

#include <openssl/evp.h>

#include "openssl_handles.hpp"

namespace fiscal::detail {

// Used for digests and signatures, a few hundred bytes, far within EVP_EncodeBlock's int length.
std::string base64_encode(std::span<const unsigned char> bytes) {
  std::string encoded(4 * ((bytes.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                      bytes.data(), openssl_length(bytes.size()));
  encoded.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return encoded;
}

}  // namespace fiscal::detail
