#include "fiscal_crypto/certificate/secret.hpp"

#include <openssl/crypto.h>

namespace fiscal {

void wipe_memory(void* data, std::size_t size) {
  if (data != nullptr && size > 0) OPENSSL_cleanse(data, size);
}

}  // namespace fiscal
