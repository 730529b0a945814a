/*
 * Pins down the XML that build_dist_dfe_nfe and build_dist_dfe_cte write for document distribution
 * queries. Each builder takes a state, a CNPJ or CPF, an optional last NSU, an optional access key
 * and an environment number, and returns either the text or an error. The tests compare whole
 * requests, compare just the query part across a table of inputs, and run NFe requests through the
 * XSD. A result is dereferenced for comparison after an ok() assertion, which ends the test before
 * a failed result could be read.
 */
#include "fiscal_sefaz/request_builders/autorizacao/dist_dfe_request.hpp"

#include <gtest/gtest.h>

#include <string>

#include "xml_judge.hpp"

namespace fiscal::sefaz {
namespace {

constexpr std::string_view kCnpj = "23765766000162";
// All 44 digits count: cut to 43, or with a letter in the last place, the text is no longer taken
// as a key.
constexpr std::string_view kKey = "35200309091076000144550010001807401003642343";
constexpr const char* kSchema = "distDFeInt_v1.01.xsd";

using OptText = std::optional<std::string_view>;

TEST(DistDfeNfe, AfterALastNsu) {
  // SP is written as cUFAutor 35, and the last argument, 2, goes into tpAmb.
  const auto request = build_dist_dfe_nfe("SP", kCnpj, "000000000000123", std::nullopt, 2);
  ASSERT_TRUE(request.ok()) << request.error().display();
  EXPECT_EQ(*request,
            "<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\">"
            "<tpAmb>2</tpAmb><cUFAutor>35</cUFAutor><CNPJ>23765766000162</CNPJ>"
            "<distNSU><ultNSU>000000000000123</ultNSU></distNSU></distDFeInt>");
}

TEST(DistDfeNfe, RequestsValidateAgainstTheSchema) {
  struct Case {
    const char* name;
    std::string_view document;
    OptText last_nsu;
    OptText access_key;
    int tp_amb;
  };
  // The rows reach each kind of query: a last NSU, no position at all, a key that wins over the
  // NSU beside it, and a 15-digit text in the key argument that becomes a single-NSU query.
  const Case cases[] = {
      {"last NSU", kCnpj, "000000000004711", std::nullopt, 1},
      {"from the start", kCnpj, std::nullopt, std::nullopt, 2},
      {"access key", kCnpj, "000000000004711", kKey, 1},
      {"one NSU", kCnpj, std::nullopt, "123456789012345", 1},
      {"CPF", "123.456.789-09", "000000000000000", std::nullopt, 2},
  };
  for (const Case& c : cases) {
    const auto request = build_dist_dfe_nfe("MG", c.document, c.last_nsu, c.access_key, c.tp_amb);
    ASSERT_TRUE(request.ok()) << c.name;
    EXPECT_TRUE(test_support::validates_against(kSchema, *request)) << c.name << ": " << *request;
  }
  // The dots and dash are dropped, and the eleven digits left select the CPF tag instead of CNPJ.
  const auto cpf = build_dist_dfe_nfe("MG", "123.456.789-09", std::nullopt, std::nullopt, 1);
  EXPECT_NE(cpf->find("<CPF>12345678909</CPF>"), std::string::npos);
}

TEST(DistDfeNfe, QueryRules) {
  struct Case {
    OptText last_nsu;
    OptText access_key;
    const char* query;
  };
  const std::string key(kKey);
  // Case holds string views, so the altered keys need named strings that outlive the table; a view
  // of a temporary substr result would dangle.
  const std::string key43 = key.substr(0, 43);
  const std::string key_with_letter = key.substr(0, 43) + "A";
  // Without a key, a text starting with 0 asks for what follows that NSU, while 123 asks for that
  // one NSU; no text at all counts as fifteen zeros. Once a key argument is given the last NSU is
  // ignored: 44 digits give consChNFe, and 43 digits go into consNSU unchanged.
  const Case cases[] = {
      {std::nullopt, std::nullopt, "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
      {"000000000000000", std::nullopt, "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
      {"0123", std::nullopt, "<distNSU><ultNSU>0123</ultNSU></distNSU>"},
      {"123", std::nullopt, "<consNSU><NSU>123</NSU></consNSU>"},
      {"", std::nullopt, "<consNSU><NSU></NSU></consNSU>"},
      {"000000000000001", kKey,
       "<consChNFe><chNFe>35200309091076000144550010001807401003642343"
       "</chNFe></consChNFe>"},
      {"000000000000001", key43,
       "<consNSU><NSU>3520030909107600014455001000180740100364234"
       "</NSU></consNSU>"},
      {std::nullopt, key_with_letter,
       "<consNSU><NSU>352003090910760001445500100018074010036423"
       "4A</NSU></consNSU>"},
      {std::nullopt, "", "<consNSU><NSU></NSU></consNSU>"},
      // Texts reach the request as given, but cannot add markup to it.
      {"0</ultNSU><x>", std::nullopt,
       "<distNSU><ultNSU>0&lt;/ultNSU&gt;&lt;x&gt;</ultNSU></distNSU>"},
  };
  for (const Case& c : cases) {
    const auto request = build_dist_dfe_nfe("SP", kCnpj, c.last_nsu, c.access_key, 1);
    ASSERT_TRUE(request.ok());
    // Matching the tail also proves that the query is the last child of distDFeInt.
    EXPECT_TRUE(request->ends_with(std::string(c.query) + "</distDFeInt>")) << *request;
  }
}

TEST(DistDfe, StateCodeOfTheUf) {
  // The lookup neither trims nor changes case, so sp and a padded SP fail like an unknown code, in
  // both builders, and the message repeats the text as given.
  for (const char* uf : {"sp", "XX", "", " SP"}) {
    for (const auto& request : {build_dist_dfe_nfe(uf, kCnpj, std::nullopt, std::nullopt, 1),
                                build_dist_dfe_cte(uf, kCnpj, std::nullopt, std::nullopt, 1)}) {
      ASSERT_FALSE(request.ok()) << uf;
      EXPECT_EQ(request.error().kind(), FiscalErrorKind::InvalidStateCode);
      EXPECT_EQ(request.error().display(), std::string("Invalid state code: ") + uf);
    }
  }
  // AN is accepted although it is no state, and maps to 91.
  const auto national = build_dist_dfe_nfe("AN", kCnpj, std::nullopt, std::nullopt, 1);
  ASSERT_TRUE(national.ok());
  EXPECT_NE(national->find("<cUFAutor>91</cUFAutor>"), std::string::npos);
}

TEST(DistDfeCte, OwnNamespaceVersionAndKeyQuery) {
  // The environment 7 is not passed through: the expected text below has tpAmb 2.
  const auto by_key = build_dist_dfe_cte("SP", kCnpj, std::nullopt, kKey, 7);
  ASSERT_TRUE(by_key.ok());
  EXPECT_TRUE(test_support::is_well_formed(*by_key));
  // An unprefixed name in XPath 1.0 matches no namespace, so the elements, which sit in a default
  // namespace, are selected by local-name().
  EXPECT_EQ(
      test_support::xpath_value(*by_key,
                                "concat(namespace-uri(/*),'|',local-name(/*),'|',/*/@versao,'|',"
                                "/*/*[local-name()='tpAmb'],'|',"
                                "/*/*[local-name()='consChCTe']/*[local-name()='chCTe'])"),
      "http://www.portalfiscal.inf.br/cte|distDFeInt|1.00|2|" + std::string(kKey));
  const auto after = build_dist_dfe_cte("SP", kCnpj, "000000000000042", std::nullopt, 1);
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(*after,
            "<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"1.00\">"
            "<tpAmb>1</tpAmb><cUFAutor>35</cUFAutor><CNPJ>23765766000162</CNPJ>"
            "<distNSU><ultNSU>000000000000042</ultNSU></distNSU></distDFeInt>");
}

}  // namespace
}  // namespace fiscal::sefaz
