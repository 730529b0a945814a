#include "fiscal_crypto/certificate/sign.hpp"

#include <initializer_list>
#include <vector>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "base64.hpp"
#include "fiscal_crypto/certificate/c14n.hpp"
#include "fiscal_crypto/certificate/pfx.hpp"
#include "openssl_handles.hpp"

namespace fiscal {
namespace {

using detail::BioPtr;
using detail::DigestContextPtr;
using detail::openssl_length;

constexpr std::string_view kDsigNamespace = "http://www.w3.org/2000/09/xmldsig#";
constexpr std::string_view kC14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr std::string_view kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

struct DigestMode {
  const EVP_MD* (*hash)();
  std::string_view signature_method;
  std::string_view digest_method;
  std::string_view name;
};

const DigestMode& digest_mode(bool use_sha256) {
  static constexpr DigestMode kSha1{EVP_sha1, "http://www.w3.org/2000/09/xmldsig#rsa-sha1",
                                    "http://www.w3.org/2000/09/xmldsig#sha1", "RSA-SHA1"};
  static constexpr DigestMode kSha256{EVP_sha256,
                                      "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256",
                                      "http://www.w3.org/2001/04/xmlenc#sha256", "RSA-SHA256"};
  return use_sha256 ? kSha256 : kSha1;
}

std::string concatenated(std::initializer_list<std::string_view> pieces, std::size_t reserve = 0) {
  std::string text;
  text.reserve(reserve);
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

FiscalError openssl_failure(std::string message) {
  return FiscalError::certificate(std::move(message) + openssl_error_text());
}

// The canonical form of the element that the signature references, as a verifier rebuilds it.
Result<std::string> canonical_element(std::string_view xml, std::string_view tag) {
  const auto element = extract_element(xml, tag);
  if (!element)
    return err(FiscalError::certificate("<" + std::string(tag) + "> element not found in XML"));
  return canonicalize_xml(inherit_namespace(remove_signature(*element), xml, tag));
}

Result<std::string> digest_base64(std::string_view text, const DigestMode& mode) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, mode.hash(), nullptr) != 1)
    return err(openssl_failure("Failed to create signer: "));
  return detail::base64_encode({digest, length});
}

// A key PEM is always the unencrypted PKCS#8 of PfxMaterial; declining to give a passphrase makes
// an encrypted one fail at once instead of being prompted for on a terminal.
int no_passphrase(char*, int, int, void*) {
  return -1;
}

Result<PrivateKeyHandle> read_private_key(std::string_view pem) {
  BioPtr bio(BIO_new_mem_buf(pem.data(), openssl_length(pem.size())));
  PrivateKeyHandle key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, no_passphrase, nullptr)
                           : nullptr);
  if (!key) return err(openssl_failure("Failed to parse private key: "));
  return key;
}

Result<std::string> rsa_signature_base64(std::string_view signed_text, EVP_PKEY* key,
                                         const DigestMode& mode) {
  DigestContextPtr context(EVP_MD_CTX_new());
  EVP_PKEY_CTX* key_context = nullptr;  // left at its defaults: PKCS#1 v1.5 padding
  if (!context || EVP_DigestSignInit(context.get(), &key_context, mode.hash(), nullptr, key) != 1)
    return err(openssl_failure("Failed to create signer: "));
  if (EVP_DigestUpdate(context.get(), signed_text.data(), signed_text.size()) != 1)
    return err(openssl_failure("Failed to update signer: "));

  const std::string signing_failed = std::string(mode.name) + " signing failed: ";
  std::size_t length = 0;
  if (EVP_DigestSignFinal(context.get(), nullptr, &length) != 1)
    return err(openssl_failure(signing_failed));
  std::vector<unsigned char> signature(length, 0);
  if (EVP_DigestSignFinal(context.get(), signature.data(), &length) != 1)
    return err(openssl_failure(signing_failed));
  signature.resize(length);
  return detail::base64_encode(signature);
}

}  // namespace

std::string build_signed_info(std::string_view id, std::string_view digest_value, bool use_sha256) {
  const DigestMode& mode = digest_mode(use_sha256);
  return concatenated(
      {"<SignedInfo><CanonicalizationMethod Algorithm=\"", kC14n,
       "\"></CanonicalizationMethod><SignatureMethod Algorithm=\"", mode.signature_method,
       "\"></SignatureMethod><Reference URI=\"#", id, "\"><Transforms><Transform Algorithm=\"",
       kEnveloped, "\"></Transform><Transform Algorithm=\"", kC14n,
       "\"></Transform></Transforms><DigestMethod Algorithm=\"", mode.digest_method,
       "\"></DigestMethod><DigestValue>", digest_value, "</DigestValue></Reference></SignedInfo>"},
      1024);
}

std::string signed_info_for_signing(std::string_view signed_info) {
  constexpr std::string_view kStart = "<SignedInfo>";
  std::string text(signed_info);
  const auto start = text.find(kStart);
  if (start != std::string::npos)
    text.replace(start, kStart.size(),
                 concatenated({"<SignedInfo xmlns=\"", kDsigNamespace, "\">"}));
  return text;
}

std::string build_signature_element(std::string_view signed_info, std::string_view signature_value,
                                    std::string_view certificate_body) {
  return concatenated(
      {"<Signature xmlns=\"", kDsigNamespace, "\">", signed_info, "<SignatureValue>",
       signature_value, "</SignatureValue><KeyInfo><X509Data><X509Certificate>", certificate_body,
       "</X509Certificate></X509Data></KeyInfo></Signature>"},
      2048);
}

std::string certificate_body(std::string_view certificate_pem) {
  std::string body(certificate_pem);
  for (std::string_view armour : {"-----BEGIN CERTIFICATE-----", "-----END CERTIFICATE-----"}) {
    for (auto at = body.find(armour); at != std::string::npos; at = body.find(armour, at))
      body.erase(at, armour.size());
  }
  std::erase_if(
      body, [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; });
  return body;
}

Result<std::string> sign_xml(std::string_view xml, std::string_view private_key_pem,
                             std::string_view certificate_pem, std::string_view tag,
                             std::string_view parent, bool use_sha256) {
  library_init_once();
  const DigestMode& mode = digest_mode(use_sha256);
  auto id = element_id(xml, tag);
  if (!id) return err(std::move(id).error());
  auto canonical = canonical_element(xml, tag);
  if (!canonical) return err(std::move(canonical).error());
  auto digest = digest_base64(*canonical, mode);
  if (!digest) return err(std::move(digest).error());
  const std::string signed_info = build_signed_info(*id, *digest, use_sha256);

  auto key = read_private_key(private_key_pem);
  if (!key) return err(std::move(key).error());
  auto signature = rsa_signature_base64(signed_info_for_signing(signed_info), key->get(), mode);
  if (!signature) return err(std::move(signature).error());
  const std::string element =
      build_signature_element(signed_info, *signature, certificate_body(certificate_pem));

  const auto parent_end = xml.rfind("</" + std::string(parent) + ">");
  if (parent_end == std::string_view::npos)
    return err(
        FiscalError::certificate("<" + std::string(parent) + "> closing tag not found in XML"));
  return concatenated({xml.substr(0, parent_end), element, xml.substr(parent_end)},
                      xml.size() + element.size());
}

Result<std::string> sign_event(std::string_view xml, std::string_view private_key_pem,
                               std::string_view certificate_pem, bool use_sha256) {
  return sign_xml(xml, private_key_pem, certificate_pem, "infEvento", "evento", use_sha256);
}

}  // namespace fiscal
