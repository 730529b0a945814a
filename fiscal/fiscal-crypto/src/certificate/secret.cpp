/*
 * Clears memory that held secrets, and grows strings so that the outgrown buffer is wiped before
 * it is freed.
 */
#include "fiscal_crypto/certificate/secret.hpp"

#include <openssl/crypto.h>

#include <algorithm>

namespace fiscal {

void wipe_memory(void* data, std::size_t size) {
  if (data != nullptr && size > 0) OPENSSL_cleanse(data, size);
}

void append_wiping(std::string& buffer, std::string_view more) {
  if (buffer.size() + more.size() > buffer.capacity()) {
    std::string larger;
    larger.reserve(std::max(buffer.capacity() * 2, buffer.size() + more.size()));
    larger.append(buffer);
    // Resizing to full capacity brings the bytes beyond the old size within the wipe.
    buffer.resize(buffer.capacity());
    wipe_memory(buffer.data(), buffer.size());
    buffer.swap(larger);
  }
  buffer.append(more);
}

}  // namespace fiscal
