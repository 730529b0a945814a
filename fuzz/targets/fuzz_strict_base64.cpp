// The strict base64 decoder: what it accepts is exactly the standard encoding of what it returns.
#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/strict_base64.hpp"
#include "fuzz_check.hpp"

// Decodes the input and encodes the result again with OpenSSL, which serves as the independent
// reference.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto decoded = engine::decode_base64_strict(text);
  if (!decoded) {
    const std::string& message = decoded.error();
    // A refusal must carry one of these four messages, so a change of their wording has to be made
    // here too.
    FUZZ_CHECK(message.starts_with("Invalid symbol ") ||
               message.starts_with("Invalid input length: ") ||
               message.starts_with("Invalid last symbol ") || message == "Invalid padding");
    return 0;
  }
  const auto& bytes = *decoded;
  // Each started group of 3 bytes takes 4 characters, plus one for the NUL that EVP_EncodeBlock
  // writes: 4 bytes need 4 * 2 + 1 = 9.
  std::vector<unsigned char> encoded(4 * ((bytes.size() + 2) / 3) + 1);
  const int length = EVP_EncodeBlock(encoded.data(), bytes.data(), static_cast<int>(bytes.size()));
  // The returned length leaves out the NUL. Equality with the input rules out accepted variants
  // such as missing padding or stray bits in the last symbol.
  FUZZ_CHECK(std::string_view(reinterpret_cast<const char*>(encoded.data()),
                              static_cast<std::size_t>(length)) == text);
  return 0;
}
