// Events signed here must verify with an outside XML-DSig implementation, whatever the
// justification holds, and stop verifying when one byte of the signed element changes.
#include <gtest/gtest.h>

#include "fiscal_core/xml_utils.hpp"
#include "fiscal_crypto/certificate/pfx.hpp"
#include "fiscal_crypto/certificate/sign.hpp"
#include "test_pki/command.hpp"
#include "test_pki/sample_event.hpp"
#include "test_pki/test_pki.hpp"

namespace fiscal {
namespace {

// The parameter is the use_sha256 flag of sign_event, so each test runs once per digest mode.
class XmlsecVerify : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    const auto& pki = test::TestPki::shared();
    // The key comes out of an archive and not from the PEM files, which covers the way from
    // load_pfx to a verified signature. If loading fails, the assertion in SetUp keeps the test
    // body from running.
    auto loaded = load_pfx(pki.modern.bytes(), pki.modern.passphrase);
    ASSERT_TRUE(loaded) << loaded.error().display();
    material_ = std::move(*loaded);
  }

  std::string signed_batch(std::string_view justification) {
    // The event is signed alone and wrapped in the batch afterwards, so the signature must hold
    // inside the envelope too. The justification is escaped first because it is placed into XML
    // text.
    const auto signed_event =
        sign_event(test::sample_event(escape_xml(justification)), material_.private_key_pem.view(),
                   material_.certificate_pem, GetParam());
    EXPECT_TRUE(signed_event) << signed_event.error().display();
    return signed_event ? test::sample_env_evento(*signed_event) : "";
  }

  test::CommandOutcome xmlsec_verify(std::string_view document) {
    const auto file = dir_ / "event.xml";
    // Every call overwrites the same file, so a document must be verified before the next one is
    // written.
    test::write_text(file, document);
    return test::run_command(
        "xmlsec1 --verify --id-attr:Id infEvento --enabled-key-data x509 --insecure " +
        test::quoted_path(file));
  }

 private:
  PfxMaterial material_;
  test::TempDir dir_;
};

TEST_P(XmlsecVerify, AcceptsEveryJustification) {
  // The already escaped text must be escaped again, to &amp;amp;. The last one matters because XML
  // parsers turn CR LF and a lone CR into LF, and the digest must match what the verifier sees
  // after parsing.
  const char* const justifications[] = {
      "Mercadoria devolvida & nota cancelada",
      "quantidade < 10 > 5",
      "cliente disse \"nao comprei\"",
      "pedido 'duplicado'",
      "&amp; ja escapado",
      "operação não realizada, produto avariado, açúcar",
      "日本語 — € — 😀 — ﬁ",
      "linha 1\r\nlinha 2\rlinha 3\n\tfim",
  };
  for (const char* justification : justifications) {
    const auto verified = xmlsec_verify(signed_batch(justification));
    EXPECT_EQ(verified.exit_code, 0) << justification << "\n" << verified.output;
  }
}

TEST_P(XmlsecVerify, RefusesAChangedByteOfTheSignedElement) {
  const std::string batch = signed_batch("Operacao \"nao\" realizada");
  // The unchanged batch must verify first; otherwise the refusals below would prove nothing.
  ASSERT_EQ(xmlsec_verify(batch).exit_code, 0);
  for (const std::string_view target : {"<tpAmb>2", "realizada", "Id=\"ID210240"}) {
    std::string changed = batch;
    const auto at = changed.find(target);
    ASSERT_NE(at, std::string::npos);
    // Flips the lowest bit of the target's last character: 2 becomes 3, a becomes a backquote, and
    // the Id's 0 becomes 1. The XML stays well formed, so the refusal comes from the digest or,
    // for the Id, from a reference that no longer finds its element.
    changed[at + target.size() - 1] ^= 0x01;
    const auto verified = xmlsec_verify(changed);
    EXPECT_NE(verified.exit_code, 0) << target << "\n" << verified.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Digests, XmlsecVerify, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "RsaSha256" : "RsaSha1"; });

}  // namespace
}  // namespace fiscal
