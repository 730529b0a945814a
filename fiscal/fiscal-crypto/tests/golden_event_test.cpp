// A real event that SEFAZ accepted pins the canonical form and the SignedInfo template byte for
// byte: a verifier elsewhere computed the same digest and checked the same signed bytes.
#include <gtest/gtest.h>

#include "fiscal_core/xml_utils.hpp"
#include "fiscal_crypto/certificate/c14n.hpp"
#include "fiscal_crypto/certificate/sign.hpp"
#include "test_pki/command.hpp"
#include "test_pki/test_pki.hpp"

namespace fiscal {
namespace {

using test::quoted_path;
using test::run_command;

// SHA-1 gives 20 bytes, which base64 writes as 28 characters with one pad. The value serves both
// as an expected result and as the digest fed to build_signed_info.
constexpr std::string_view kGoldenDigest = "M9Hmp7S2Bmi7D/eUme0nCkmcJfo=";

class GoldenEvent : public ::testing::Test {
 protected:
  const std::string event =
      test::read_text(FISCAL_CRYPTO_FIXTURES "/sefaz/signed-event-210240-national.xml");
  const test::TempDir dir;

  // Follows the signer's view of the element: cut it out, drop any signature inside it, add the
  // namespace declared on an ancestor, then canonicalise. Cutting the element out loses that
  // ancestor, so without inherit_namespace the canonical text and its digest would differ.
  std::string canonical_inf_evento() const {
    const auto element = extract_element(event, "infEvento");
    EXPECT_TRUE(element);
    return canonicalize_xml(inherit_namespace(remove_signature(*element), event, "infEvento"));
  }

  // SHA-1 in base64, computed by the openssl CLI.
  std::string cli_sha1_base64(std::string_view text) const {
    const auto file = dir / "digested.xml";
    test::write_text(file, text);
    const auto digest =
        run_command("openssl dgst -sha1 -binary " + quoted_path(file) + " | openssl base64 -A");
    EXPECT_EQ(digest.exit_code, 0) << digest.output;
    return digest.output;
  }
};

TEST_F(GoldenEvent, OutsideJudgeAcceptsTheFixture) {
  // The --id-attr option tells xmlsec1 that Id on infEvento is an identifier, which the
  // signature's reference needs to resolve. --insecure leaves the certificate chain unchecked, so
  // the result speaks for the digest and the signature value only.
  const auto verified =
      run_command("xmlsec1 --verify --id-attr:Id infEvento --enabled-key-data x509 --insecure " +
                  quoted_path(FISCAL_CRYPTO_FIXTURES "/sefaz/signed-event-210240-national.xml"));
  EXPECT_EQ(verified.exit_code, 0) << verified.output;
}

TEST_F(GoldenEvent, CanonicalInfEventoHasTheAcceptedDigest) {
  EXPECT_EQ(cli_sha1_base64(canonical_inf_evento()), kGoldenDigest);
  // Ties the constant to the fixture, so replacing one without the other fails here.
  EXPECT_EQ(extract_tag(event, "DigestValue"), kGoldenDigest);
}

TEST_F(GoldenEvent, SigningTheUnsignedEventWritesTheAcceptedDigest) {
  const auto& pki = test::TestPki::shared();
  // The test key cannot reproduce the accepted SignatureValue, but the digest depends on infEvento
  // alone and must come out the same with whatever key signs. The final false selects SHA-1.
  const std::string unsigned_event = remove_signature(event);
  const auto signed_event = sign_event(unsigned_event, test::read_text(pki.company.key),
                                       test::read_text(pki.company.certificate), false);
  ASSERT_TRUE(signed_event) << signed_event.error().display();
  EXPECT_EQ(extract_tag(*signed_event, "DigestValue"), kGoldenDigest);
}

TEST_F(GoldenEvent, OurSignedInfoIsWhatTheAcceptedSignatureSigned) {
  const auto id = element_id(event, "infEvento");
  ASSERT_TRUE(id);
  const std::string signed_bytes =
      signed_info_for_signing(build_signed_info(*id, kGoldenDigest, false));

  // The fixture's own SignedInfo, canonicalised as a verifier does, is the same text.
  const auto written = extract_element(event, "SignedInfo");
  ASSERT_TRUE(written);
  // SignedInfo takes its namespace from the enclosing Signature, so it too must inherit before it
  // is canonicalised.
  EXPECT_EQ(canonicalize_xml(inherit_namespace(*written, event, "SignedInfo")), signed_bytes);

  // And the embedded certificate's key verifies the accepted SignatureValue over it.
  const auto body = extract_tag(event, "X509Certificate");
  const auto signature = extract_tag(event, "SignatureValue");
  ASSERT_TRUE(body && signature);
  // Text without PEM marker lines or line breaks passes through unchanged.
  EXPECT_EQ(certificate_body(*body), *body);
  test::write_text(dir / "certificate.b64", *body);
  test::write_text(dir / "signature.b64", *signature);
  test::write_text(dir / "signed-info.xml", signed_bytes);
  const std::string d = quoted_path(dir.path()) + "/";
  // Decodes the certificate, takes its public key, decodes the signature and verifies it over
  // signed_bytes. The && chain makes a failure in an early step the exit code of the whole
  // command. Decoding needs -A because both values are single long lines.
  const auto verified = run_command(
      "openssl base64 -d -A -in " + d + "certificate.b64 -out " + d + "certificate.der && " +
      "openssl x509 -inform DER -in " + d + "certificate.der -pubkey -noout -out " + d +
      "public.pem && openssl base64 -d -A -in " + d + "signature.b64 -out " + d +
      "signature.bin && openssl dgst -sha1 -verify " + d + "public.pem -signature " + d +
      "signature.bin " + d + "signed-info.xml");
  EXPECT_EQ(verified.exit_code, 0) << verified.output;
  EXPECT_EQ(verified.output, "Verified OK\n");
}

}  // namespace
}  // namespace fiscal
