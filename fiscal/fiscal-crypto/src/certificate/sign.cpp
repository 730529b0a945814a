/*
 * Signs one element of an XML document with RSA and inserts an enveloped Signature. signed_info_of
 * takes the element's Id, canonicalizes and digests the element and builds SignedInfo; enveloped
 * signs that text and splices the result into the otherwise unchanged document. The same
 * use_sha256 flag must reach both steps, since SignedInfo names the algorithms that the digest and
 * the signature were made with.
 */
#include "fiscal_crypto/certificate/sign.hpp"

#include <vector>

#include <openssl/evp.h>

#include "base64.hpp"
#include "digest_mode.hpp"
#include "fiscal_crypto/certificate/c14n.hpp"
#include "openssl_handles.hpp"

namespace fiscal {
namespace {

using detail::DigestMode;

FiscalError openssl_failure(std::string message) {
  return FiscalError::certificate(std::move(message) + openssl_error_text());
}

// The canonical form of the element that the signature references, as a verifier rebuilds it.
Result<std::string> canonical_element(std::string_view xml, std::string_view tag) {
  const auto element = extract_element(xml, tag);
  if (!element)
    return err(FiscalError::certificate("<" + std::string(tag) + "> element not found in XML"));
  // Order matters: an earlier Signature is removed first, as the enveloped-signature transform
  // does, then the default namespace in scope is written onto the element, which would lose it
  // once cut out of the document. An infEvento below a parent with xmlns="urn:nfe" is digested as
  // if it declared that namespace itself.
  return canonicalize_xml(inherit_namespace(remove_signature(*element), xml, tag));
}

Result<std::string> digest_base64(std::string_view text, const DigestMode& mode) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, mode.hash(), nullptr) != 1)
    return err(openssl_failure("Failed to create signer: "));
  // Only the first length bytes are filled: 20 for SHA-1, 32 for SHA-256.
  return detail::base64_encode({digest, length});
}

// The element's Id and digest in a SignedInfo, before any key is needed.
Result<std::string> signed_info_of(std::string_view xml, std::string_view tag, bool use_sha256) {
  auto id = element_id(xml, tag);
  if (!id) return err(std::move(id).error());
  auto canonical = canonical_element(xml, tag);
  if (!canonical) return err(std::move(canonical).error());
  auto digest = digest_base64(*canonical, detail::digest_mode(use_sha256));
  if (!digest) return err(std::move(digest).error());
  return build_signed_info(*id, *digest, use_sha256);
}

Result<std::string> rsa_signature_base64(std::string_view signed_text, EVP_PKEY* key,
                                         const DigestMode& mode) {
  const detail::DigestContextPtr context(EVP_MD_CTX_new());
  EVP_PKEY_CTX* key_context = nullptr;  // left at its defaults: PKCS#1 v1.5 padding
  if (!context || EVP_DigestSignInit(context.get(), &key_context, mode.hash(), nullptr, key) != 1)
    return err(openssl_failure("Failed to create signer: "));
  if (EVP_DigestUpdate(context.get(), signed_text.data(), signed_text.size()) != 1)
    return err(openssl_failure("Failed to update signer: "));

  const std::string signing_failed = std::string(mode.name) + " signing failed: ";
  std::size_t length = 0;
  // Without a buffer this call gives only the largest possible size; the second call stores the
  // count of bytes written, to which the vector is then cut. A 2048-bit key gives 256.
  if (EVP_DigestSignFinal(context.get(), nullptr, &length) != 1)
    return err(openssl_failure(signing_failed));
  std::vector<unsigned char> signature(length, 0);
  if (EVP_DigestSignFinal(context.get(), signature.data(), &length) != 1)
    return err(openssl_failure(signing_failed));
  signature.resize(length);
  return detail::base64_encode(signature);
}

// Signs SignedInfo and places the Signature element before the parent's last end tag.
Result<std::string> enveloped(std::string_view xml, const std::string& signed_info,
                              const SigningKey& key, std::string_view parent, bool use_sha256) {
  // The signed text carries the xmldsig namespace on SignedInfo, while the embedded copy does not:
  // there it inherits the namespace from Signature, and a verifier's canonical form shows it
  // again.
  auto signature = rsa_signature_base64(signed_info_for_signing(signed_info), key.key(),
                                        detail::digest_mode(use_sha256));
  if (!signature) return err(std::move(signature).error());
  const std::string element =
      build_signature_element(signed_info, *signature, key.certificate_body());

  // The end tag has to match exactly, so one with white space before its closing bracket is not
  // found.
  const auto parent_end = xml.rfind("</" + std::string(parent) + ">");
  if (parent_end == std::string_view::npos)
    return err(
        FiscalError::certificate("<" + std::string(parent) + "> closing tag not found in XML"));
  std::string signed_xml;
  signed_xml.reserve(xml.size() + element.size());
  signed_xml.append(xml.substr(0, parent_end)).append(element).append(xml.substr(parent_end));
  return signed_xml;
}

}  // namespace

Result<std::string> sign_xml(std::string_view xml, std::string_view private_key_pem,
                             std::string_view certificate_pem, std::string_view tag,
                             std::string_view parent, bool use_sha256) {
  library_init_once();
  // The XML is checked before the key is parsed, so with both bad the XML error is returned.
  auto signed_info = signed_info_of(xml, tag, use_sha256);
  if (!signed_info) return err(std::move(signed_info).error());
  auto key = SigningKey::from_pem(private_key_pem, certificate_pem);
  if (!key) return err(std::move(key).error());
  return enveloped(xml, *signed_info, *key, parent, use_sha256);
}

Result<std::string> sign_xml(std::string_view xml, const SigningKey& key, std::string_view tag,
                             std::string_view parent, bool use_sha256) {
  // No library_init_once here: SigningKey::from_pem and SigningKey::from_key have already run it.
  auto signed_info = signed_info_of(xml, tag, use_sha256);
  if (!signed_info) return err(std::move(signed_info).error());
  return enveloped(xml, *signed_info, key, parent, use_sha256);
}

Result<std::string> sign_event(std::string_view xml, std::string_view private_key_pem,
                               std::string_view certificate_pem, bool use_sha256) {
  return sign_xml(xml, private_key_pem, certificate_pem, "infEvento", "evento", use_sha256);
}

// A caller signing many events can parse the key once and reuse it here.
Result<std::string> sign_event(std::string_view xml, const SigningKey& key, bool use_sha256) {
  return sign_xml(xml, key, "infEvento", "evento", use_sha256);
}

}  // namespace fiscal
