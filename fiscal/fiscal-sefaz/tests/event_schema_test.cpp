/*
 * Validates complete manifestation batches against the official schema. Each event is built with a
 * fixed clock, given a placeholder signature just before its closing tag, wrapped by
 * build_env_evento and handed to the XML judge. A final control test sends an unsigned batch and
 * expects a refusal, so a judge that accepted everything would be noticed.
 */
#include <gtest/gtest.h>

#include <string>

#include "fiscal_sefaz/request_builders/helpers/event_batch.hpp"
#include "fiscal_sefaz/request_builders/helpers/event_builders.hpp"
#include "test_clock.hpp"
#include "xml_judge.hpp"

namespace fiscal::sefaz {
namespace {

constexpr std::string_view kKey = "35200309091076000144550010001807401003642343";
constexpr const char* kSchema = "envConfRecebto_v1.00.xsd";

// XML-DSig shaped, with dummy values: the schema checks the signature's shape, not its maths.
std::string placeholder_signature(const std::string& reference_id) {
  // The Reference URI is # plus the Id of infEvento, which is how an XML signature names the
  // element it covers.
  return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
         "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
         "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
         "<Reference URI=\"#" +
         reference_id +
         "\"><Transforms>"
         "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
         "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
         "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
         "<DigestValue>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</DigestValue></Reference></SignedInfo>"
         "<SignatureValue>c2lnbmF0dXJl</SignatureValue>"
         "<KeyInfo><X509Data><X509Certificate>Y2VydGlmaWNhdGU=</X509Certificate></X509Data>"
         "</KeyInfo></Signature>";
}

// The enveloped signature goes last inside <evento>, after infEvento.
std::string with_placeholder_signature(const std::string& evento, const std::string& id) {
  const std::string close = "</evento>";
  // The tail is cut by length without being looked at, so evento must end in exactly </evento>,
  // with no newline after it.
  return evento.substr(0, evento.size() - close.size()) + placeholder_signature(id) + close;
}

TEST(EventBatchSchema, ManifestationBatchesValidate) {
  struct Case {
    const char* tp_evento;
    std::optional<std::string_view> justification;
    const char* x_just_count;
  };
  // The second row passes a justification to a type that takes none, and the count of 0 shows it
  // was left out. The types that take one also validate without it.
  const Case cases[] = {
      {"210200", std::nullopt, "0"}, {"210200", "Justificativa que nao vai", "0"},
      {"210210", std::nullopt, "0"}, {"210220", "Mercadoria & <caixa> 'sem' pedido", "1"},
      {"210220", std::nullopt, "0"}, {"210240", "000000000000000", "1"},
      {"210240", std::nullopt, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tp_evento);
    // Put together here, not read from the event, so the comparison below also tests the Id the
    // builder wrote.
    const std::string id = std::string("ID") + c.tp_evento + std::string(kKey) + "01";
    const std::string evento = build_manifestacao_event(kKey, c.tp_evento, c.justification, 1, 1,
                                                        "23765766000162", test::noon_clock());
    const std::string batch =
        build_env_evento(new_id_lote(test::noon_clock()), with_placeholder_signature(evento, id));
    EXPECT_TRUE(test::validates_against(kSchema, batch));
    // One string joins the Id, event time, batch number and xJust count. Reading them back through
    // a parser shows they sit in real elements, and a validation success alone would not prove
    // their values.
    EXPECT_EQ(test::xpath_value(batch,
                                "concat(//*[local-name()='infEvento']/@Id,'|',"
                                "//*[local-name()='dhEvento'],'|',//*[local-name()='idLote'],'|',"
                                "count(//*[local-name()='xJust']))"),
              id + "|2026-12-15T09:00:00-03:00|202612150900003|" + c.x_just_count);
  }
}

TEST(EventBatchSchema, JudgeRefusesAnUnsignedBatch) {
  const std::string evento = build_manifestacao_event(kKey, "210200", std::nullopt, 1, 1,
                                                      "23765766000162", test::noon_clock());
  // --nonet keeps xmllint from fetching anything over the network, and --noout leaves the document
  // itself out of the output that is searched below.
  const test::JudgeRun run =
      test::run_xmllint({"--noout", "--nonet", "--schema", test::schema_path(kSchema)},
                        build_env_evento("1", evento));
  EXPECT_EQ(run.exit_code, 3) << run.output;  // xmllint's "validation failed"
  // The exit code says just that validation failed; the name in the output ties the refusal to the
  // missing signature.
  EXPECT_NE(run.output.find("Signature"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace fiscal::sefaz
