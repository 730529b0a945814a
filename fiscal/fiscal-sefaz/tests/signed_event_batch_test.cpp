/*
 * Builds a manifestation event, signs it with the test company's key and certificate, puts it in a
 * batch and lets outside XML tools judge the result. Each case goes through schema validation, an
 * XPath reading of the main values and a signature check by xmlsec1. The fixed noon clock makes
 * the times and batch numbers predictable. A last test shows that the schema judge does refuse a
 * batch without a signature.
 */
#include <gtest/gtest.h>

#include <string>

#include "fiscal_crypto/certificate/sign.hpp"
#include "fiscal_sefaz/request_builders/helpers/event_batch.hpp"
#include "fiscal_sefaz/request_builders/helpers/event_builders.hpp"
#include "test_clock.hpp"
#include "test_pki/test_pki.hpp"
#include "xml_judge.hpp"

namespace fiscal::sefaz {
namespace {

// The key has 44 digits and goes whole into the event's Id.
constexpr std::string_view kKey = "35200309091076000144550010001807401003642343";
constexpr const char* kSchema = "envConfRecebto_v1.00.xsd";

// The batch as the event exchange makes it: event, signature of its infEvento, batch.
std::string signed_batch(const char* tp_evento, std::optional<std::string_view> justification) {
  const fiscal::test::TestPki& pki = fiscal::test::TestPki::shared();
  const std::string evento = build_manifestacao_event(kKey, tp_evento, justification, 1, 1,
                                                      "23765766000162", test::noon_clock());
  const auto signed_evento = sign_event(evento, fiscal::test::read_text(pki.company.key),
                                        fiscal::test::read_text(pki.company.certificate), false);
  // EXPECT lets the function go on after a failure, so the return below tests the result again and
  // hands back an empty batch rather than reading a missing value.
  EXPECT_TRUE(signed_evento.ok()) << signed_evento.error().display();
  return signed_evento.ok() ? build_env_evento(new_id_lote(test::noon_clock()), *signed_evento)
                            : std::string();
}

TEST(SignedEventBatch, ValidatesAgainstTheSchemaAndVerifies) {
  struct Case {
    const char* tp_evento;
    std::optional<std::string_view> justification;
    const char* x_just_count;
  };
  // A justification is written for 210220 and 210240 when one is given. For 210200 it is dropped
  // even when given, so the count stays 0. The text with markup characters also has to survive
  // escaping before it is signed.
  const Case cases[] = {
      {"210200", std::nullopt, "0"}, {"210200", "Justificativa que nao vai", "0"},
      {"210210", std::nullopt, "0"}, {"210220", "Mercadoria & <caixa> 'sem' pedido", "1"},
      {"210220", std::nullopt, "0"}, {"210240", "000000000000000", "1"},
      {"210240", std::nullopt, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tp_evento);
    const std::string batch = signed_batch(c.tp_evento, c.justification);
    EXPECT_TRUE(test_support::validates_against(kSchema, batch));
    // One string compares four values at once. For 210200 the Id is "ID", 210200, the key and
    // "01"; the batch number starts with the clock's 20261215090000 and ends in 3.
    EXPECT_EQ(
        test_support::xpath_value(batch,
                                  "concat(//*[local-name()='infEvento']/@Id,'|',"
                                  "//*[local-name()='dhEvento'],'|',//*[local-name()='idLote'],'|',"
                                  "count(//*[local-name()='xJust']))"),
        std::string("ID") + c.tp_evento + std::string(kKey) +
            "01|2026-12-15T09:00:00-03:00|202612150900003|" + c.x_just_count);
    // The signature still holds once the event sits inside the batch.
    const test_support::JudgeRun verify = test_support::run_judge(
        "xmlsec1",
        {"--verify", "--id-attr:Id", "infEvento", "--enabled-key-data", "x509", "--insecure"},
        batch);
    EXPECT_EQ(verify.exit_code, 0) << verify.output;
  }
}

TEST(SignedEventBatch, JudgeRefusesAnUnsignedBatch) {
  const std::string evento = build_manifestacao_event(kKey, "210200", std::nullopt, 1, 1,
                                                      "23765766000162", test::noon_clock());
  const test_support::JudgeRun run = test_support::run_xmllint(
      {"--noout", "--nonet", "--schema", test_support::schema_path(kSchema)},
      build_env_evento("1", evento));
  EXPECT_EQ(run.exit_code, 3) << run.output;  // xmllint's "validation failed"
  // The message has to name Signature, so a refusal for some other reason does not pass as this
  // one.
  EXPECT_NE(run.output.find("Signature"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace fiscal::sefaz
