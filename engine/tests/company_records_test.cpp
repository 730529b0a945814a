/*
 * Pins how the backend's company list becomes typed rows: the address is joined, the list's path
 * is read from the environment, the JSON is decoded as a whole or refused, and a row is then found
 * by its id. Literal texts go straight into these functions, with no server running. One shared
 * row is fed to both the full decoder and the one for automatic monitoring. The last test covers
 * the UF and environment texts, which fall back to a default instead of failing.
 */
#include "engine/company_records.hpp"

#include <gtest/gtest.h>

#include "engine/backend_client.hpp"
#include "engine/sefaz_environment.hpp"

namespace engine {
namespace {

// Slashes at the end of the base all go, then one is added unless the path brings its own, so a
// path of "//x" keeps both of its slashes. Blanks are not trimmed on either side.
TEST(BackendUrls, JoinKeepsThePathsSlashes) {
  EXPECT_EQ(join_api_url("http://h:1///", "x"), "http://h:1/x");
  EXPECT_EQ(join_api_url("http://h:1///", "/x"), "http://h:1/x");
  EXPECT_EQ(join_api_url("http://h:1", ""), "http://h:1/");
  EXPECT_EQ(join_api_url("http://h:1/", "//x"), "http://h:1//x");
  EXPECT_EQ(join_api_url(" http://h ", "a/b"), " http://h /a/b");
}

// Only a missing variable gives the default. One set to an empty text stays empty, and a leading
// blank is kept.
TEST(BackendUrls, CompaniesPathIsReadAsSet) {
  EXPECT_EQ(engine_companies_path(MapEnvironment{}),
            "/api/fiscal-documents/internal/engine-companies");
  EXPECT_EQ(engine_companies_path(MapEnvironment{{"FISCAL_DOCUMENTS_ENGINE_COMPANIES_PATH", ""}}),
            "");
  EXPECT_EQ(engine_companies_path(
                MapEnvironment{{"FISCAL_DOCUMENTS_ENGINE_COMPANIES_PATH", " internal/list"}}),
            " internal/list");
}

const std::string kRow =
    R"({"companyId":12,"branchId":"b1","branchName":"Matriz","cnpj":"12.345.678/0001-95",)"
    R"("sefazEnvironment":"1","pfxBase64":"QUJD","passphrase":"p"})";

// The second row shows the limits of leniency: empty texts count as present, a null ultNsu reads
// like a missing one, and the unknown key "x" is ignored.
TEST(EngineRows, ReadsRowsInOrderWithOptionalFields) {
  auto rows = decode_engine_rows(
      "[" + kRow +
      R"(,{"companyId":13,"cnpj":"","sefazEnvironment":"","pfxBase64":"",)"
      R"("passphrase":"","uf":"rs","ultNsu":null,"cteUltNsu":"000000000000007","x":{}}])");
  ASSERT_TRUE(rows.ok()) << rows.error().description;
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0].company_id, 12);
  EXPECT_EQ((*rows)[0].cnpj, "12.345.678/0001-95");
  EXPECT_FALSE((*rows)[0].uf.has_value());
  EXPECT_EQ((*rows)[1].uf, "rs");
  EXPECT_FALSE((*rows)[1].ult_nsu.has_value());
  EXPECT_EQ((*rows)[1].cte_ult_nsu, "000000000000007");
  EXPECT_TRUE(decode_engine_rows(" [ ] ")->empty());
}

TEST(EngineRows, OneUnfitRowFailsTheWholeList) {
  struct Case {
    std::string body;
    bool manifestacao_accepts;
  };
  // Left without its closing brace so that a case can add a null pfxBase64 or close it with that
  // field missing.
  const std::string other = R"({"companyId":1,"cnpj":"1","sefazEnvironment":"1","passphrase":"p")";
  // Several cases put the good row first, to show that it does not survive a bad neighbour. 1e1
  // equals ten but is refused as a companyId, as is a cnpj given twice.
  const Case cases[] = {
      {"{}", false},
      {R"({"rows":[]})", false},
      {"[" + kRow + "," + other + R"(,"pfxBase64":null}])", false},
      {"[" + kRow + "," + other + "}]", false},
      {R"([{"companyId":"12","cnpj":"1","sefazEnvironment":"1","pfxBase64":"","passphrase":""}])",
       false},
      {R"([{"companyId":1e1,"cnpj":"1","sefazEnvironment":"1","pfxBase64":"","passphrase":""}])",
       false},
      {R"([{"companyId":1,"cnpj":"1","cnpj":"2","sefazEnvironment":"1","pfxBase64":"","passphrase":""}])",
       false},
      {"[" + kRow + ",5]", false},
      {"[" + kRow + "] x", false},
      // cteUltNsu of another form is only a fault where it is read.
      {R"([{"companyId":1,"cnpj":"1","sefazEnvironment":"1","pfxBase64":"","passphrase":"","cteUltNsu":5}])",
       true},
  };
  for (const auto& c : cases) {
    auto rows = decode_engine_rows(c.body);
    ASSERT_FALSE(rows.ok()) << c.body;
    // Only a shape fault names the struct it was filling, while the position in the text is
    // expected of both kinds.
    if (rows.error().kind == BodyFault::Kind::Shape) {
      EXPECT_TRUE(rows.error().description.starts_with("struct EngineRow"))
          << rows.error().description;
    }
    EXPECT_NE(rows.error().description.find(" at line "), std::string::npos);
    EXPECT_EQ(decode_manifestacao_engine_rows(c.body).ok(), c.manifestacao_accepts) << c.body;
  }
}

TEST(EngineRows, FindTakesTheFirstMatch) {
  std::vector<EngineRow> rows(3);
  rows[0].company_id = 1;
  rows[1].company_id = 2;
  rows[1].cnpj = "first";
  rows[2].company_id = 2;
  rows[2].cnpj = "second";
  EXPECT_EQ(find_engine_row(rows, 2)->cnpj, "first");
  EXPECT_FALSE(find_engine_row(rows, 3).has_value());
}

TEST(AutoMonitorCompanies, ReadTheirThreeFields) {
  auto companies = decode_auto_monitor_companies("[" + kRow + "]");
  ASSERT_TRUE(companies.ok());
  EXPECT_EQ((*companies)[0].branch_id, "b1");
  EXPECT_EQ((*companies)[0].branch_name, "Matriz");
  auto missing = decode_auto_monitor_companies(R"([{"companyId":1,"branchId":"b"}])");
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(missing.error().description.starts_with("struct AutoMonitorCompany"));
}

// The UF comes out as two upper-case letters: "S.P." loses its dots, "Paraná" is cut to PA, and a
// single letter is too short and gives SP.
TEST(RowFields, UfAndEnvironment) {
  const std::pair<std::optional<std::string>, const char*> ufs[] = {
      {std::nullopt, "SP"}, {"", "SP"},       {" sp ", "SP"}, {"S.P.", "SP"},
      {"rs1", "RS"},        {"Paraná", "PA"}, {"x", "SP"},    {"\u00A0mg\u00A0", "MG"}};
  for (const auto& [uf, code] : ufs) EXPECT_EQ(normalize_uf(uf), code) << uf.value_or("none");

  // Production has to be named by one of these forms; any other text tried here, even "01" or the
  // accented word, means homologation.
  for (const char* production : {"1", " PRODUCTION ", "Producao", "producao\t"})
    EXPECT_EQ(parse_sefaz_environment(production), SefazEnvironment::Production) << production;
  for (const char* homologation : {"2", "", "homologacao", "produção", "01"})
    EXPECT_EQ(parse_sefaz_environment(homologation), SefazEnvironment::Homologation)
        << homologation;
}

}  // namespace
}  // namespace engine
