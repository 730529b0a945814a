#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "fiscal_core/result.hpp"
#include "fiscal_crypto/certificate/pfx.hpp"

// Enveloped XML-DSig signatures made as text, for documents the engine writes itself.

namespace fiscal {

// A private key read once, with the certificate body that goes into KeyInfo. Reading the key and
// the first signature of a freshly read key (blinding and Montgomery set-up) cost about as much
// as a signature again, so a caller that signs several documents keeps one of these. One key may
// sign on several threads at once.
class SigningKey {
 public:
  // Only an unencrypted RSA key is accepted; an encrypted one is refused, never prompted for.
  static Result<SigningKey> from_pem(std::string_view private_key_pem,
                                     std::string_view certificate_pem);

  // The key of an already opened archive, shared with it rather than read again from PEM.
  // Only an RSA key is accepted.
  static Result<SigningKey> from_key(EVP_PKEY* key, std::string_view certificate_pem);

  EVP_PKEY* key() const { return key_.get(); }
  const std::string& certificate_body() const { return certificate_body_; }

 private:
  SigningKey(PrivateKeyHandle key, std::string certificate_body)
      : key_(std::move(key)), certificate_body_(std::move(certificate_body)) {}

  PrivateKeyHandle key_;
  std::string certificate_body_;
};

// Signs the first `tag` element of `xml` (referenced by its Id) with RSA-SHA1 and a SHA-1 digest,
// or RSA-SHA256 and SHA-256, and inserts the Signature element right before the last end tag of
// `parent`. Failures come in the order of the steps: the element, then the key, then the parent.
Result<std::string> sign_xml(std::string_view xml, std::string_view private_key_pem,
                             std::string_view certificate_pem, std::string_view tag,
                             std::string_view parent, bool use_sha256);
Result<std::string> sign_xml(std::string_view xml, const SigningKey& key, std::string_view tag,
                             std::string_view parent, bool use_sha256);

// sign_xml for SEFAZ events: infEvento inside evento.
Result<std::string> sign_event(std::string_view xml, std::string_view private_key_pem,
                               std::string_view certificate_pem, bool use_sha256);
Result<std::string> sign_event(std::string_view xml, const SigningKey& key, bool use_sha256);

// The certificate's DER in base64 on one line: the PEM without its armour and white space.
std::string certificate_body(std::string_view certificate_pem);

// The SignedInfo that references `id` with the given base64 digest, as it stands inside
// Signature (without its own namespace declaration).
std::string build_signed_info(std::string_view id, std::string_view digest_value, bool use_sha256);

// What is actually signed: SignedInfo in canonical form, carrying the XML-DSig namespace that it
// inherits from Signature.
std::string signed_info_for_signing(std::string_view signed_info);

std::string build_signature_element(std::string_view signed_info, std::string_view signature_value,
                                    std::string_view certificate_body);

}  // namespace fiscal
