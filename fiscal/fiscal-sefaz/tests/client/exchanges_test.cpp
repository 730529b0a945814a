/*
 * Runs whole exchanges against a local fake SEFAZ over TLS: a client built from a test archive
 * sends a request, the fake answers with a scripted reply, and the test checks both the parsed
 * answer and the request that arrived. Each test sets the reply before sending. External judges
 * check the XML against its schema and verify the signature.
 */
#include <gtest/gtest.h>

#include "fake_sefaz.hpp"
#include "fiscal_sefaz/client/events.hpp"
#include "fiscal_sefaz/client/service_catalogue.hpp"
#include "run_async.hpp"
#include "sefaz_messages.hpp"
#include "test_pki/test_pki.hpp"
#include "xml_judge.hpp"

namespace fiscal::sefaz {
namespace {

using fiscal::test::TestPki;
using test_support::FakeSefaz;
using test_support::run_async;
using test_support::ScriptedReply;

const std::string kAccessKey = "35200309091076000144550010001807401003642343";

// Each test gets its own fake server, which accepts clients under the test client authority. The
// client is pointed at it through base_url and trusts its certificate through extra_ca_file.
class ExchangesTest : public ::testing::Test {
 protected:
  ExchangesTest()
      : fake_({TestPki::shared().server.certificate, TestPki::shared().server.key,
               TestPki::shared().client_ca_bundle, 0}) {}

  SefazClient client(const fiscal::test::TestArchive& archive) {
    SefazClientOptions options;
    options.loop = http::CurlMultiLoop::start().value();
    options.extra_ca_file = TestPki::shared().ca.certificate.string();
    options.base_url = fake_.base_url();
    const auto bytes = archive.bytes();
    auto made = new_sefaz_http_client(bytes, archive.passphrase, options);
    // Throws because gtest's ASSERT macros cannot be used in a function that returns a value; the
    // exception fails the test with the error's text.
    if (!made) throw std::runtime_error(made.error().display());
    return std::move(*made);
  }

  void reply(std::string body) {
    // The lambda keeps its own copy of body, since it runs after reply() has returned.
    fake_.reply_with([body](const auto&) {
      return ScriptedReply{200, "application/soap+xml", body, {}};
    });
  }

  FakeSefaz fake_;
};

TEST_F(ExchangesTest, ManifestationIsSignedValidAndAnswered) {
  // Both archive formats must lead to the same signed, accepted request.
  for (const auto* archive : {&TestPki::shared().modern, &TestPki::shared().legacy}) {
    reply(test_support::soap_reply("NFeRecepcaoEvento4",
                                   test_support::read_fixture("replies/ret-env-evento-135.xml")));
    const auto sefaz = client(*archive);
    // Type 210240 takes a justification, and this one holds quotes, "&", "<" and a non-ASCII
    // letter, so escaping and signing are tested together.
    auto answer = run_async(send_manifestacao_event(
        sefaz, 1, kAccessKey, "210240", std::string("Mercadoria \"não\" entregue & <devolvida>"), 1,
        "23765766000162"));
    ASSERT_TRUE(answer.ok()) << answer.error().display();
    EXPECT_EQ(answer->cStat, "135");
    EXPECT_EQ(answer->xMotivo, "Evento registrado e vinculado a NF-e");
    EXPECT_EQ(answer->nProt, "891261234567890");

    // The fake keeps its requests across the loop, so the last one belongs to this pass.
    const auto request = fake_.requests().back();
    EXPECT_EQ(request.path, "/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx");
    EXPECT_EQ(request.headers.find("Content-Type")->second,
              "application/soap+xml;charset=utf-8;action=\"" +
                  soap_action_nfe(service_info(SefazService::RecepcaoEvento)) + "\"");
    // Cut from the body as it was sent, so the judges see the bytes that crossed the wire.
    const std::string batch = test_support::cut_element(request.body, "<envEvento", "</envEvento>");
    EXPECT_TRUE(test_support::validates_against("envConfRecebto_v1.00.xsd", batch));
    // The --id-attr option tells xmlsec1 that Id on infEvento is an identifier, without which the
    // signature's reference could not be resolved. The key comes from the X509 data in the
    // signature, and --insecure leaves the certificate chain unchecked.
    const auto verified = test_support::run_judge(
        "xmlsec1",
        {"--verify", "--id-attr:Id", "infEvento", "--enabled-key-data", "x509", "--insecure"},
        batch);
    EXPECT_EQ(verified.exit_code, 0) << verified.output;
  }
}

TEST_F(ExchangesTest, DistributionAnswersCarrySefazValues) {
  const auto sefaz = client(TestPki::shared().modern);
  reply(test_support::soap_reply("NFeDistribuicaoDFe",
                                 test_support::read_fixture("replies/ret-dist-dfe-137.xml")));
  // The leading zero makes the builder ask for the documents after this NSU, as distNSU.
  auto nfe = run_async(
      dist_dfe_nfe(sefaz, 2, "SP", "23765766000162", std::string("000000000001000"), std::nullopt));
  ASSERT_TRUE(nfe.ok()) << nfe.error().display();
  EXPECT_EQ(nfe->cStat, "137");
  EXPECT_EQ(nfe->xMotivo, "Nenhum documento localizado");
  // The position comes from the reply, not from the 1000 that was sent.
  EXPECT_EQ(nfe->ultNSU, "000000000001234");
  EXPECT_EQ(nfe->maxNSU, "000000000001234");
  auto request = fake_.requests().back();
  EXPECT_EQ(request.path, "/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx");
  EXPECT_EQ(request.headers.find("Content-Type")->second,
            "application/soap+xml;charset=utf-8;action=\"" +
                soap_action_nfe(service_info(SefazService::NfeDistribuicaoDFe)) + "\"");
  EXPECT_TRUE(test_support::validates_against(
      "distDFeInt_v1.01.xsd",
      test_support::cut_element(request.body, "<distDFeInt", "</distDFeInt>")));

  reply(test_support::soap_reply("CTeDistribuicaoDFe",
                                 test_support::read_fixture("replies/ret-dist-dfe-138.xml")));
  // With neither NSU nor access key, the request starts from NSU zero.
  auto cte = run_async(dist_dfe_cte(sefaz, 1, "SP", "23765766000162", std::nullopt, std::nullopt));
  ASSERT_TRUE(cte.ok()) << cte.error().display();
  EXPECT_EQ(cte->cStat, "138");
  request = fake_.requests().back();
  EXPECT_EQ(request.path, "/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx");
  EXPECT_EQ(request.headers.find("Content-Type")->second,
            "application/soap+xml;charset=utf-8;action=\"" +
                soap_action_cte(cte_distribution_info()) + "\"");
}

// An HTTP 200 with an empty body has no cStat to read, so it must surface as an XML parsing error
// and not as a success with blank fields.
TEST_F(ExchangesTest, EmptySuccessfulAnswerHasNoStatus) {
  const auto sefaz = client(TestPki::shared().modern);
  reply("");
  auto answer = run_async(
      send_manifestacao_event(sefaz, 2, kAccessKey, "210210", std::nullopt, 1, "23765766000162"));
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error().kind(), FiscalErrorKind::XmlParsing);
}

}  // namespace
}  // namespace fiscal::sefaz
