#include "engine/internal_key.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>

#include "fiscal_core/text.hpp"

namespace engine {
namespace {

using Digest = std::array<unsigned char, 32>;

Digest sha256(std::string_view text) {
  Digest digest{};
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
  return digest;
}

// Equal exactly when the keys are byte for byte equal; the time taken does not depend on
// where they differ, so the key cannot be guessed a byte at a time.
bool same_key(std::string_view presented, std::string_view configured) {
  const Digest a = sha256(presented);
  const Digest b = sha256(configured);
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0 && presented.size() == configured.size();
}

}  // namespace

std::string presented_internal_key(const RequestHeader& header) {
  const auto it = header.find("X-Fiscal-Internal-Key");
  if (it == header.end()) return {};
  const std::string_view value = it->value();
  for (unsigned char c : value)
    if (c != '\t' && (c < 0x20 || c > 0x7E)) return {};
  // Only blanks and tabs can surround such a value.
  return std::string(fiscal::trim_white_space(value));
}

fiscal::Result<std::string, Refusal> check_internal_key(const RequestHeader& header,
                                                        const Environment& env) {
  std::string presented = presented_internal_key(header);
  const std::string configured = env.get("FISCAL_INTERNAL_API_KEY").value_or("");
  if (configured.empty())
    return fiscal::err(
        Refusal{"FISCAL_INTERNAL_API_KEY não definida no processo do TolvaraFiscalDocumentsEngine.",
                "missing_fiscal_internal_api_key"});
  if (!same_key(presented, configured))
    return fiscal::err(
        Refusal{"X-Fiscal-Internal-Key ausente ou inválida.", "unauthorized_internal"});
  return presented;
}

}  // namespace engine
