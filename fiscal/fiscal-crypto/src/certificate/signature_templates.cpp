/*
 * Writes SignedInfo and the Signature element as fixed text with values filled in. SignedInfo is
 * spelled in canonical form from the start, with separate end tags and no white space between
 * elements, so the signer signs it without a canonicalization pass. Values go in unescaped and
 * must already be fit for XML.
 */
#include <initializer_list>

#include "digest_mode.hpp"
#include "fiscal_crypto/certificate/sign.hpp"

namespace fiscal {
namespace {

constexpr std::string_view kDsigNamespace = "http://www.w3.org/2000/09/xmldsig#";
constexpr std::string_view kC14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr std::string_view kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

// The reserve is a first capacity, not a limit; longer text makes the string grow.
std::string concatenated(std::initializer_list<std::string_view> pieces, std::size_t reserve) {
  std::string text;
  text.reserve(reserve);
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

}  // namespace

std::string build_signed_info(std::string_view id, std::string_view digest_value, bool use_sha256) {
  const detail::DigestMode& mode = detail::digest_mode(use_sha256);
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
  // Only the first start tag without attributes is replaced; text lacking one comes back
  // unchanged.
  if (start != std::string::npos)
    text.replace(start, kStart.size(),
                 concatenated({"<SignedInfo xmlns=\"", kDsigNamespace, "\">"}, 64));
  return text;
}

std::string build_signature_element(std::string_view signed_info, std::string_view signature_value,
                                    std::string_view certificate_body) {
  // The signed_info placed here must be the same text that was passed to signed_info_for_signing,
  // or the signature will not verify.
  return concatenated(
      {"<Signature xmlns=\"", kDsigNamespace, "\">", signed_info, "<SignatureValue>",
       signature_value, "</SignatureValue><KeyInfo><X509Data><X509Certificate>", certificate_body,
       "</X509Certificate></X509Data></KeyInfo></Signature>"},
      2048);
}

}  // namespace fiscal
