#include <openssl/decoder.h>

#include "ascii_white_space.hpp"
#include "fiscal_crypto/certificate/sign.hpp"
#include "openssl_handles.hpp"

namespace fiscal {
namespace {

struct DecoderFree {
  void operator()(OSSL_DECODER_CTX* decoder) const { OSSL_DECODER_CTX_free(decoder); }
};

FiscalError key_failure() {
  return FiscalError::certificate("Failed to parse private key: " + openssl_error_text());
}

// The key PEM is always the unencrypted PKCS#8 of PfxMaterial. Declining to give a passphrase
// makes an encrypted one fail at once: it is neither prompted for on a terminal nor tried as "".
int no_passphrase(char*, int, int, void*) {
  return -1;
}

// Only an RSA key can make the RSA signature that SignedInfo names; any other key is refused here
// rather than producing a signature no verifier accepts. Naming the type also spares the decoder
// from trying every key type it knows, which costs more than the signature itself.
Result<PrivateKeyHandle> read_rsa_private_key(std::string_view pem) {
  EVP_PKEY* key = nullptr;
  const std::unique_ptr<OSSL_DECODER_CTX, DecoderFree> decoder(OSSL_DECODER_CTX_new_for_pkey(
      &key, "PEM", nullptr, "RSA", EVP_PKEY_KEYPAIR, nullptr, nullptr));
  if (!decoder || OSSL_DECODER_CTX_set_pem_password_cb(decoder.get(), no_passphrase, nullptr) != 1)
    return err(key_failure());
  const auto* data = reinterpret_cast<const unsigned char*>(pem.data());
  std::size_t length = pem.size();
  const bool decoded = OSSL_DECODER_from_data(decoder.get(), &data, &length) == 1;
  PrivateKeyHandle handle(key);
  if (!decoded || !handle) return err(key_failure());
  return handle;
}

}  // namespace

Result<SigningKey> SigningKey::from_pem(std::string_view private_key_pem,
                                        std::string_view certificate_pem) {
  library_init_once();
  auto key = read_rsa_private_key(private_key_pem);
  if (!key) return err(std::move(key).error());
  return SigningKey(std::move(*key), fiscal::certificate_body(certificate_pem));
}

Result<SigningKey> SigningKey::from_key(EVP_PKEY* key, std::string_view certificate_pem) {
  library_init_once();
  if (key == nullptr || EVP_PKEY_is_a(key, "RSA") != 1)
    return err(FiscalError::certificate("Failed to parse private key: not an RSA key"));
  EVP_PKEY_up_ref(key);
  return SigningKey(PrivateKeyHandle(key), fiscal::certificate_body(certificate_pem));
}

std::string certificate_body(std::string_view certificate_pem) {
  std::string body(certificate_pem);
  for (std::string_view armour : {"-----BEGIN CERTIFICATE-----", "-----END CERTIFICATE-----"}) {
    for (auto at = body.find(armour); at != std::string::npos; at = body.find(armour, at))
      body.erase(at, armour.size());
  }
  std::erase_if(body, detail::is_ascii_white_space);
  return body;
}

}  // namespace fiscal
