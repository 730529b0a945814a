/*
 * Signs sample events and checks the resulting text: where the signature lands, which algorithms
 * it names, what the digest covers and which error each bad input gives. The fixture supplies one
 * company key, its certificate and an event; signed_or_error turns either outcome of sign_event
 * into a string, so most tests compare text alone. Digest equality is the main tool: two documents
 * with the same DigestValue had the same canonical infEvento. The last test shares one prepared
 * SigningKey between threads and expects the same bytes as signing from PEM.
 */
#include "fiscal_crypto/certificate/sign.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "fiscal_core/xml_utils.hpp"
#include "fiscal_crypto/certificate/c14n.hpp"
#include "test_pki/command.hpp"
#include "test_pki/sample_event.hpp"
#include "test_pki/test_pki.hpp"

namespace fiscal {
namespace {

class SignTest : public ::testing::Test {
 protected:
  const test::TestPki& pki = test::TestPki::shared();
  const std::string key = test::read_text(pki.company.key);
  const std::string certificate = test::read_text(pki.company.certificate);
  const std::string event = test::sample_event("sem justificativa");

  // An empty key_pem means the fixture's own key, so an empty key cannot be tested through this
  // helper.
  std::string signed_or_error(std::string_view xml, bool use_sha256 = false,
                              std::string_view key_pem = {}) {
    const auto result = sign_event(xml, key_pem.empty() ? key : key_pem, certificate, use_sha256);
    return result ? *result : result.error().display();
  }
  // A missing DigestValue gives an empty string, which the length checks in the digest mode test
  // would catch.
  static std::string digest_of(std::string_view signed_xml) {
    return extract_tag(signed_xml, "DigestValue").value_or("");
  }
};

TEST_F(SignTest, SignatureGoesRightBeforeTheParentEndTagAndNothingElseChanges) {
  const std::string batch = test::sample_env_evento(event);
  const std::string signed_batch = signed_or_error(batch);
  const auto end = batch.rfind("</evento>");
  ASSERT_EQ(signed_batch.substr(0, end), batch.substr(0, end));
  ASSERT_EQ(signed_batch.substr(signed_batch.size() - (batch.size() - end)), batch.substr(end));
  // The signature is exactly what was added, so its length is the growth of the document. With a
  // batch of 1000 characters, the end tag at 900 and a signed text of 3000, it spans 900 to 2900
  // and the last 100 characters are the old tail.
  const std::string signature = signed_batch.substr(end, signed_batch.size() - batch.size());
  EXPECT_TRUE(signature.starts_with(R"(<Signature xmlns="http://www.w3.org/2000/09/xmldsig#">)"
                                    R"(<SignedInfo><CanonicalizationMethod)"))
      << signature;
  EXPECT_TRUE(signature.ends_with("</X509Certificate></X509Data></KeyInfo></Signature>"));
  // The "<" after the body makes sure that nothing follows the certificate text inside its
  // element.
  EXPECT_NE(signature.find("<X509Certificate>" + certificate_body(certificate) + "<"),
            std::string::npos);
}

TEST_F(SignTest, DigestModesNameTheirAlgorithms) {
  // Base64 writes every started group of 3 bytes as 4 characters: a 20-byte SHA-1 gives 7 groups
  // and 28 characters, a 32-byte SHA-256 gives 11 groups and 44.
  const struct {
    bool use_sha256;
    std::size_t digest_length;
    const char* signature_method;
    const char* digest_method;
  } modes[] = {
      {false, 28, "http://www.w3.org/2000/09/xmldsig#rsa-sha1",
       "http://www.w3.org/2000/09/xmldsig#sha1"},
      {true, 44, "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256",
       "http://www.w3.org/2001/04/xmlenc#sha256"},
  };
  for (const auto& mode : modes) {
    const std::string signed_event = signed_or_error(event, mode.use_sha256);
    EXPECT_EQ(digest_of(signed_event).size(), mode.digest_length);
    EXPECT_NE(signed_event.find(std::string("<SignatureMethod Algorithm=\"") +
                                mode.signature_method + "\"></SignatureMethod>"),
              std::string::npos);
    EXPECT_NE(signed_event.find(std::string("<DigestMethod Algorithm=\"") + mode.digest_method +
                                "\"></DigestMethod>"),
              std::string::npos);
    // An RSA signature is as long as the modulus, so 344 holds for a 2048-bit key in both modes:
    // 86 groups of 4 characters.
    EXPECT_EQ(extract_tag(signed_event, "SignatureValue").value_or("").size(), 344u);  // 256 bytes
  }
}

TEST_F(SignTest, DigestSeesTheInheritedNamespaceWhereverItIsDeclared) {
  // The same infEvento under a namespace on evento, or only on envEvento: the same digest.
  const std::string on_parent = signed_or_error(event);
  std::string on_batch = event;
  // Rewrites the start tag up to versao, which drops the namespace declaration there. The batch
  // built around it then supplies the namespace from envEvento.
  on_batch.replace(0, on_batch.find(" versao"), "<evento");
  on_batch = signed_or_error(test::sample_env_evento(on_batch));
  EXPECT_EQ(digest_of(on_batch), digest_of(on_parent));
  // Without any namespace in scope the canonical element differs.
  std::string no_namespace = event;
  no_namespace.replace(0, no_namespace.find(" versao"), "<evento");
  // Shows that the equality above is no accident: the namespace really is part of the digested
  // text.
  EXPECT_NE(digest_of(signed_or_error(no_namespace)), digest_of(on_parent));
}

TEST_F(SignTest, EarlierSignaturesStayOutOfTheDigestButInTheDocument) {
  const std::string once = signed_or_error(event);
  // A signature inside the element is left out of the digest.
  std::string inside = event;
  // This signature has no namespace of its own and dummy content, so it is recognised by its
  // element name alone.
  inside.insert(inside.find("</infEvento>"), "<Signature><old/></Signature>");
  const std::string signed_inside = signed_or_error(inside);
  EXPECT_EQ(digest_of(signed_inside), digest_of(once));
  EXPECT_NE(signed_inside.find("<Signature><old/></Signature></infEvento>"), std::string::npos);
  // Signing a signed event adds the new signature after the first, before the end tag.
  const std::string twice = signed_or_error(once);
  // The 9 is the length of "</evento>". Everything before that end tag, the first signature
  // included, must stay as it was.
  EXPECT_EQ(twice.substr(0, once.size() - 9), once.substr(0, once.size() - 9));
  EXPECT_TRUE(twice.ends_with("</Signature></evento>"));
  // The space after the name keeps SignatureMethod and SignatureValue from being counted. A second
  // match and no third means exactly two signatures.
  const auto second = twice.find("<Signature ", twice.find("<Signature ") + 1);
  EXPECT_NE(second, std::string::npos);
  EXPECT_EQ(twice.find("<Signature ", second + 1), std::string::npos);
}

TEST_F(SignTest, FirstElementIsSignedAndTheSignatureGoesBeforeTheLastParentEndTag) {
  const std::string second = test::sample_event("segundo");
  const std::string two = "<lote>" + event + second + "</lote>";
  const std::string signed_two = signed_or_error(two);
  EXPECT_EQ(digest_of(signed_two), digest_of(signed_or_error(event)));
  // The digest is that of the first event, yet the first event is left untouched and the signature
  // ends up in the second. A caller with several events must therefore sign each one before
  // joining them.
  EXPECT_TRUE(signed_two.starts_with("<lote>" + event)) << signed_two;
  EXPECT_TRUE(signed_two.ends_with("</Signature></evento></lote>"));
}

TEST_F(SignTest, EmptyIdReferencesTheWholeDocument) {
  std::string empty_id = event;
  // Skips the four characters of Id=" to reach the value, which is then erased up to its closing
  // quote. The reference is "#" followed by the Id, so only "#" remains, and an empty Id is not
  // refused.
  const auto id = empty_id.find("Id=\"") + 4;
  empty_id.erase(id, empty_id.find('"', id) - id);
  EXPECT_NE(signed_or_error(empty_id).find("<Reference URI=\"#\">"), std::string::npos);
}

TEST_F(SignTest, CertificateBodyIgnoresLineEnds) {
  std::string crlf;
  for (char c : certificate) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(certificate_body(crlf), certificate_body(certificate));
  // Marker lines are dropped even when indented, and spaces, tabs, form feeds and line ends are
  // removed. The base64 itself is neither decoded nor checked.
  EXPECT_EQ(
      certificate_body(" -----BEGIN CERTIFICATE-----\n\tQUJD\fREVG\n-----END CERTIFICATE-----\n"),
      "QUJDREVG");
  // A vertical tab is kept, so the set of removed characters is narrower than that of isspace.
  EXPECT_EQ(certificate_body("AB\vCD"), "AB\vCD");
}

// The first two rows are wrong in both XML and key and must report the XML, which proves that the
// element is looked up before the key is parsed. The last row has a good key and no evento, so the
// missing end tag shows up only after that.
TEST_F(SignTest, FailuresComeInTheOrderOfTheSteps) {
  const test::TempDir dir;
  // Encrypts the company key with a known passphrase. The signer has no way to receive one, so
  // such a key must end in an error, and the loop below checks that the passphrase is not echoed.
  const auto encrypted = [&](const std::string& command, const char* name) {
    const auto file = dir / name;
    const auto made = test::run_command(command + " -in " + test::quoted_path(pki.company.key) +
                                        " -passout pass:segredo -out " + test::quoted_path(file));
    EXPECT_EQ(made.exit_code, 0) << made.output;
    return test::read_text(file);
  };
  // The two PEM forms mark encryption differently, one by its label and one by header lines, so
  // both are tried.
  const std::string pkcs8 = encrypted("openssl pkcs8 -topk8 -v2 aes-256-cbc", "pkcs8.pem");
  const std::string traditional = encrypted("openssl rsa -traditional -aes256", "rsa.pem");
  const auto ec =
      test::run_command("openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256");
  ASSERT_EQ(ec.exit_code, 0) << ec.output;

  const struct {
    std::string xml;
    std::string key_pem;
    std::string expected_prefix;
  } cases[] = {
      {"<evento><x/></evento>", "not a key",
       "Certificate error: Could not find <infEvento> element with Id attribute in XML"},
      {"<evento><infEvento Id=\"ID1\"><x/></evento>", "not a key",
       "Certificate error: <infEvento> element not found in XML"},
      {event, "not a key", "Certificate error: Failed to parse private key: error:"},
      {event, certificate, "Certificate error: Failed to parse private key: error:"},
      {event, pkcs8, "Certificate error: Failed to parse private key: error:"},
      {event, traditional, "Certificate error: Failed to parse private key: error:"},
      // an EC key cannot make the RSA signature that SignedInfo names
      {event, ec.output, "Certificate error: Failed to parse private key: error:"},
      {"<infEvento Id=\"ID1\">x</infEvento>", key,
       "Certificate error: <evento> closing tag not found in XML"},
  };
  for (const auto& c : cases) {
    const std::string outcome = signed_or_error(c.xml, false, c.key_pem);
    EXPECT_TRUE(outcome.starts_with(c.expected_prefix)) << outcome;
    EXPECT_EQ(outcome.find("segredo"), std::string::npos);
  }
}

TEST_F(SignTest, APreparedKeySignsLikeThePemTextsOnAnyThread) {
  const auto prepared = SigningKey::from_pem(key, certificate);
  ASSERT_TRUE(prepared) << prepared.error().display();
  EXPECT_EQ(prepared->certificate_body(), certificate_body(certificate));
  for (const bool use_sha256 : {false, true}) {
    // RSASSA-PKCS1-v1_5 is deterministic: the same key and text give the same bytes.
    const std::string expected = signed_or_error(event, use_sha256);
    // The vector has its full size before a thread starts, so the references stay valid, and each
    // thread writes only its own element.
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results)
      threads.emplace_back([&] {
        const auto signed_event = sign_event(event, *prepared, use_sha256);
        // Errors are stored as text as well, so a failure in a thread shows up in the comparison
        // after the join.
        result = signed_event ? *signed_event : signed_event.error().display();
      });
    for (auto& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_EQ(result, expected);
  }
  // A bad key is refused when it is prepared, with the same message that signing from PEM gives.
  const auto refused = SigningKey::from_pem("not a key", certificate);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().display().starts_with(
      "Certificate error: Failed to parse private key: error:"));
}

}  // namespace
}  // namespace fiscal
