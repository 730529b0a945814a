/*
 * Drives the consulta-dfe endpoint with posted requests while scripted servers play the backend
 * and SEFAZ. A request passes the key check, fetches the company's row, opens its certificate,
 * takes the digits of its tax id, queries SEFAZ and reports the outcome to the backend before the
 * reply is built. Tests set up the row, the SEFAZ answer or the environment first, then compare
 * the reply with what the two servers recorded. Those records grow over a whole test, so counts in
 * later steps include earlier requests. The tests without the fixture check the helpers for the
 * kind, the audit and the report on their own.
 */
#include "engine/consulta_dfe.hpp"

#include "engine/backend_client.hpp"
#include "engine/distribution_state.hpp"
#include "engine/motor_audit.hpp"
#include "engine_process.hpp"
#include "fiscal_sefaz/client/service_catalogue.hpp"
#include "run_async.hpp"
#include "sefaz_endpoint_test.hpp"
#include "sefaz_messages.hpp"
#include "xml_judge.hpp"

namespace engine {
namespace {

using namespace std::chrono_literals;
using fiscal::test::TestPki;
using test_support::BackendReply;
using test_support::company_row;
using test_support::ScriptedReply;

const std::string kPath = "/api/v1/consulta-dfe";
// Where reports go while the environment names no other path.
const std::string kStatePath = "/api/fiscal-documents/internal/distribution-state";

// SEFAZ's 137 answer without ultNSU and maxNSU.
const std::string kNothingNew =
    R"(<retDistDFeInt xmlns="http://www.portalfiscal.inf.br/nfe" versao="1.01"><tpAmb>1</tpAmb>)"
    R"(<verAplic>1.7.6</verAplic><cStat>137</cStat><xMotivo>Nenhum documento localizado</xMotivo>)"
    R"(<dhResp>2026-12-15T09:00:04-03:00</dhResp></retDistDFeInt>)";
// Unlike the answer above, this one carries both NSUs although it is a rejection, so a test can
// see that they do not decide whether the reply is ok.
const std::string kRejected =
    R"(<retDistDFeInt xmlns="http://www.portalfiscal.inf.br/nfe" versao="1.01"><tpAmb>1</tpAmb>)"
    R"(<verAplic>1.7.6</verAplic><cStat>656</cStat><xMotivo>Rejeicao: Consumo Indevido</xMotivo>)"
    R"(<dhResp>2026-12-15T09:00:04-03:00</dhResp><ultNSU>000000000001234</ultNSU>)"
    R"(<maxNSU>000000000001240</maxNSU></retDistDFeInt>)";

// A reply payload of tests/fixtures/sefaz without the file's closing line break.
std::string reply_payload(std::string_view name) {
  // json_quoted does not escape line breaks, so one left here would stand raw in the expected JSON
  // and the exact comparison would fail.
  std::string text = test_support::read_fixture(name);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Escapes double quotes alone, turning versao="1.01" into versao=\"1.01\". A text with backslashes
// or control characters would need more than this.
std::string json_quoted(std::string_view text) {
  std::string quoted;
  for (char c : text) {
    if (c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted;
}

// Each test starts with SEFAZ answering 137 and can replace that answer, or the company's row,
// before it posts.
class ConsultaDfeTest : public SefazEndpointTest {
 public:
  ConsultaDfeTest() { answer_sefaz(reply_payload("replies/ret-dist-dfe-137.xml")); }

  // The envelope names the NF-e operation even when a test asks for CT-e, and the endpoint reads
  // the answer out of it all the same.
  void answer_sefaz(const std::string& payload, int status = 200) {
    const std::string body = test_support::soap_reply("NFeDistribuicaoDFe", payload);
    // The handler runs after this function has returned, so it holds the body and status by value.
    // It ignores the request and repeats one answer until it is replaced.
    sefaz_.reply_with([body, status](const auto&) {
      return ScriptedReply{status, "application/soap+xml", body, {}};
    });
  }

  // For requests that should be answered with HTTP 200. That includes a failed SEFAZ call, which
  // shows only in the body, as ok false with cStat 999.
  nlohmann::json consult(const std::string& body = R"({"companyId":7})") {
    const auto response = post(kPath, body);
    EXPECT_EQ(response.result_int(), 200u);
    EXPECT_EQ(response[http::field::content_type], "application/json");
    return nlohmann::json::parse(response.body());
  }

  // The backend records the company list requests as well, and the method tells the reports apart
  // from them. The copies returned are a snapshot: a later consultation needs a new call.
  std::vector<test_support::BackendRequest> state_reports() const {
    std::vector<test_support::BackendRequest> reports;
    for (auto& request : backend_.requests())
      if (request.method == "POST") reports.push_back(request);
    return reports;
  }

  // Starts from a fresh valid row for company 7 at each call, so a change made for one case does
  // not leak into the next.
  void serve_row(const std::function<void(nlohmann::json&)>& change) {
    auto row = company_row(7, TestPki::shared().modern);
    change(row);
    serve_companies({row});
  }
};

// There is no error for an unknown kind: "xml", "cte2" and even "ct-e" all mean nfe. Trimming
// covers Unicode blanks too, such as the no-break space and the em space.
TEST(DistributionKind, OnlyCteInAnyCaseAndBlanksIsCte) {
  const std::pair<std::optional<std::string>, std::string_view> cases[] = {
      {std::nullopt, "nfe"}, {"", "nfe"},     {"nfe", "nfe"},      {"NFE", "nfe"},
      {"ct-e", "nfe"},       {"cte2", "nfe"}, {"xml", "nfe"},      {"cte", "cte"},
      {"CTE", "cte"},        {"cTe", "cte"},  {" cte\t\n", "cte"}, {"\u00A0CTe\u2003", "cte"},
  };
  for (const auto& [kind, expected] : cases)
    EXPECT_EQ(normalize_distribution_kind(kind), expected) << kind.value_or("(none)");
}

// taxIdBase8 is the first eight of the digits passed in, so 23765766000162 gives 23765766 and no
// digits give an empty text. The environment keeps the backend's own wording, trimmed but not
// translated.
TEST(MotorAudit, TrimmedBackendTextsAndTheDigitsSent) {
  EXPECT_EQ(
      build_motor_audit(-5, " 23.765.766/0001-62\t", "23765766000162", "SP", " Producao ").dump(),
      R"({"cnpjCadastroIntegracao":"23.765.766/0001-62","companyId":-5,)"
      R"("environment":"Producao","taxIdBase8":"23765766","taxIdDigits":"23765766000162",)"
      R"("uf":"SP"})");
  EXPECT_EQ(build_motor_audit(7, "../-", "", "RS", "2").dump(),
            R"({"cnpjCadastroIntegracao":"../-","companyId":7,"environment":"2",)"
            R"("taxIdBase8":"","taxIdDigits":"","uf":"RS"})");
}

// The branch id is the company id written as text, minus sign included. Missing NSUs are sent as
// null rather than left out, and the answer's XML is not part of the report.
TEST(DistributionState, BodyBytes) {
  fiscal::sefaz::DistDfeResponse answer{"137", "Nenhum documento", "<x/>", std::nullopt,
                                        std::nullopt};
  EXPECT_EQ(distribution_state_json(distribution_state_body(-5, "cte", answer)),
            R"({"branchId":"-5","companyId":-5,"distributionKind":"cte","maxNsu":null,)"
            R"("statusCode":"137","statusMessage":"Nenhum documento","ultNsu":null})");
}

// A backend that cannot be reached: the client's own text, without prefix.
TEST(DistributionState, ClosedPortGivesTheClientsText) {
  const test_support::ClosedLoopbackPort closed;
  auto env = std::make_shared<MapEnvironment>();
  env->set("TOLVARA_API_BASE_URL", "http://127.0.0.1:" + std::to_string(closed.port()));
  // The state is built from this runtime's workers and transfers, so the runtime is declared first
  // and outlives it.
  const auto runtime = Runtime::create({.io_loops = 1, .workers = 1}).value();
  const AppState state = build_app_state(env, runtime->workers(), runtime->transfers().value());
  const fiscal::sefaz::DistDfeResponse answer{"137", "x", "", std::nullopt, std::nullopt};
  auto outcome = test_support::run_async(post_distribution_state(state, kKey, 7, "nfe", answer));
  ASSERT_FALSE(outcome.ok());
  // The exact words are left open. What counts is that there is a text, and that it lacks the
  // "HTTP " start that marks a report the backend answered with an error status.
  EXPECT_FALSE(outcome.error().empty());
  EXPECT_FALSE(outcome.error().starts_with("HTTP ")) << outcome.error();
}

// The kind picks the NSU field, the builder, the service and its action; neither field is
// ever used for the other kind, and a blank or missing one asks from NSU zero.
TEST_F(ConsultaDfeTest, KindPicksItsOwnNsuServiceAndAction) {
  struct Case {
    std::string body;
    nlohmann::json ult_nsu;
    nlohmann::json cte_ult_nsu;
    std::string kind;
    std::string query;
  };
  const std::string from_zero = "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>";
  // The two fields hold different numbers, 100 and 200, so a mix-up shows in the query. A body
  // given as an array is read by position, company first and kind second. The last NSU,
  // 100000000000123, is asked for with consNSU, which names one document, instead of distNSU,
  // which asks for what follows a number.
  const Case cases[] = {
      {R"({"companyId":7})", " 000000000000100 ", "000000000000200", "nfe",
       "<distNSU><ultNSU>000000000000100</ultNSU></distNSU>"},
      {R"({"companyId":7,"distributionKind":" CTe "})", "000000000000100", "000000000000200", "cte",
       "<distNSU><ultNSU>000000000000200</ultNSU></distNSU>"},
      {R"({"companyId":7,"distributionKind":"cte"})", "000000000000100", nullptr, "cte", from_zero},
      {R"({"companyId":7,"distributionKind":"cte"})", "000000000000100", "  ", "cte", from_zero},
      {R"({"companyId":7,"distributionKind":null})", nullptr, "000000000000200", "nfe", from_zero},
      {R"({"companyId":7,"distributionKind":"ct-e"})", "", "000000000000200", "nfe", from_zero},
      {R"([7,"cte"])", "000000000000100", "000000000000200", "cte",
       "<distNSU><ultNSU>000000000000200</ultNSU></distNSU>"},
      {R"({"companyId":7,"more":[1,{"a":2}]})", "100000000000123", nullptr, "nfe",
       "<consNSU><NSU>100000000000123</NSU></consNSU>"},
  };
  for (const auto& c : cases) {
    serve_row([&](auto& row) {
      // A nullptr in the case puts a JSON null in the row; the key itself stays.
      row["ultNsu"] = c.ult_nsu;
      row["cteUltNsu"] = c.cte_ult_nsu;
    });
    auto reply = consult(c.body);
    // A refusal before SEFAZ carries no distributionKind, so the test stops here and back() below
    // is not called on an empty list or on the request of an earlier case.
    ASSERT_EQ(reply["distributionKind"], c.kind) << c.body << reply;
    const auto request = sefaz_.requests().back();
    // The schema describes the query alone, so it is cut out of its SOAP envelope first.
    const auto payload = test_support::cut_element(request.body, "<distDFeInt", "</distDFeInt>");
    EXPECT_NE(payload.find(c.query), std::string::npos) << c.body << "\n" << payload;
    // In SOAP 1.2 the action travels as a parameter of Content-Type, not in a header of its own.
    const auto action = request.headers.find("Content-Type")->second;
    if (c.kind == "nfe") {
      EXPECT_EQ(request.path, "/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx");
      EXPECT_NE(action.find(fiscal::sefaz::soap_action_nfe(
                    fiscal::sefaz::service_info(fiscal::sefaz::SefazService::NfeDistribuicaoDFe))),
                std::string::npos);
      EXPECT_TRUE(test_support::validates_against("distDFeInt_v1.01.xsd", payload));
    } else {
      EXPECT_EQ(request.path, "/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx");
      EXPECT_NE(action.find(fiscal::sefaz::soap_action_cte(fiscal::sefaz::cte_distribution_info())),
                std::string::npos);
      // The CT-e query is checked by its version only; the schema used above is the NF-e one,
      // version 1.01.
      EXPECT_NE(payload.find(R"(versao="1.00")"), std::string::npos) << payload;
    }
  }
}

// The count of digits left after dropping punctuation picks the element: 14 make a CNPJ and 11 a
// CPF. The UF is sent as its numeric code, 35 for SP and 43 for RS, while the audit keeps the
// letters.
TEST_F(ConsultaDfeTest, TaxIdAndUfOfTheRow) {
  struct Case {
    nlohmann::json cnpj;
    nlohmann::json uf;
    std::string party;
    std::string state_code;
    std::string audit_uf;
  };
  const Case cases[] = {
      {" 23.765.766/0001-62 ", nullptr, "<CNPJ>23765766000162</CNPJ>", "35", "SP"},
      {"123.456.789-09", "rs", "<CPF>12345678909</CPF>", "43", "RS"},
  };
  for (const auto& c : cases) {
    serve_row([&](auto& row) {
      row["cnpj"] = c.cnpj;
      // Here null means that the row has no uf key at all, which leads to SP.
      if (c.uf.is_null())
        row.erase("uf");
      else
        row["uf"] = c.uf;
    });
    auto reply = consult();
    ASSERT_TRUE(reply["error"].is_null()) << reply;
    const auto payload = sefaz_.requests().back().body;
    EXPECT_NE(payload.find(c.party), std::string::npos) << payload;
    EXPECT_NE(payload.find("<cUFAutor>" + c.state_code + "</cUFAutor>"), std::string::npos);
    EXPECT_EQ(reply["motorAudit"]["uf"], c.audit_uf);
    EXPECT_TRUE(test_support::validates_against(
        "distDFeInt_v1.01.xsd",
        test_support::cut_element(payload, "<distDFeInt", "</distDFeInt>")));
  }
}

// Steps run in a fixed order and the first fault ends the request. Each case spoils one step and
// leaves those before it in order, so the code in the reply shows how far the request came.
TEST_F(ConsultaDfeTest, RefusalsBeforeSefazWithTheirExactReplies) {
  // The message goes in unescaped, so it must hold no quotes or line breaks. The keys stand in
  // alphabetical order because the whole body is compared as text.
  const auto refusal = [](const std::string& code, const std::string& message) {
    return R"({"cStat":"999","error":")" + code + R"(","maxNsu":null,"ok":false,"ultNsu":null,)" +
           R"("xMotivo":")" + message + R"("})";
  };
  // Longer than the 500 characters of a backend's body that the message keeps, so that the cut is
  // visible.
  const std::string html(800, 'h');
  struct Case {
    std::string name;
    std::function<void(ConsultaDfeTest&)> arrange;
    std::string expected;  // empty: the code is checked, with the message's start
    std::string code{};
    std::string message_start{};
  };
  const Case cases[] = {
      {"no key configured", [](auto& t) { t.env_->set("FISCAL_INTERNAL_API_KEY", ""); },
       refusal(
           "missing_fiscal_internal_api_key",
           "FISCAL_INTERNAL_API_KEY não definida no processo do TolvaraFiscalDocumentsEngine.")},
      {"wrong key", [](auto& t) { t.env_->set("FISCAL_INTERNAL_API_KEY", "outro"); },
       refusal("unauthorized_internal", "X-Fiscal-Internal-Key ausente ou inválida.")},
      {"503 with a long body",
       [&](auto& t) {
         t.backend_.reply_with([&](const auto&) { return BackendReply::json(503, html); });
       },
       refusal("integration_api_http_error",
               "HTTP 503 da API do Tolvara ao listar engine-companies: " + html.substr(0, 500))},
      {"unfit row", [](auto& t) { t.serve_row([](auto& row) { row["cteUltNsu"] = 5; }); }, "",
       "integration_api_json", "JSON invalido da API do Tolvara: "},
      {"unknown company",
       [](auto& t) { t.serve_companies({company_row(8, TestPki::shared().modern)}); },
       refusal("company_not_found", "Empresa não encontrada em engine-companies (companyId).")},
      {"archive with a line break",
       [](auto& t) {
         // The break is put in after eight characters and so sits at offset 8, counted from zero;
         // symbol 10 in the message is the code of the line feed.
         t.serve_row([](auto& row) {
           std::string text = row["pfxBase64"];
           row["pfxBase64"] = text.substr(0, 8) + "\n" + text.substr(8);
         });
       },
       refusal("pfx_base64", "PFX base64 inválido: Invalid symbol 10, offset 8.")},
      {"bad certificate before empty cnpj",
       [](auto& t) {
         // Both faults are present and only the certificate's is reported, which proves that the
         // archive is opened before the digits are counted.
         t.serve_row([](auto& row) {
           row["passphrase"] = "errada";
           row["cnpj"] = "";
         });
       },
       "", "certificate", "Certificado A1: Certificate error: "},
  };
  for (const auto& c : cases) {
    // The cases share one fixture, so the previous server goes and a good key and company list are
    // put back before the case spoils its own part.
    server_.reset();
    env_->set("FISCAL_INTERNAL_API_KEY", kKey);
    serve_companies({company_row(7, TestPki::shared().modern)});
    c.arrange(*this);
    const auto response = post(kPath, R"({"companyId":7,"distributionKind":"cte"})");
    // An empty expectation marks a message that ends in the text of a lower layer, where only its
    // start is compared.
    if (!c.expected.empty()) {
      EXPECT_EQ(response.body(), c.expected) << c.name;
      continue;
    }
    const auto reply = nlohmann::json::parse(response.body());
    EXPECT_EQ(reply["error"], c.code) << c.name;
    EXPECT_TRUE(reply["xMotivo"].get<std::string>().starts_with(c.message_start)) << reply;
    // These refusals come before the audit is built, unlike the one for a CNPJ without digits,
    // which includes it.
    EXPECT_FALSE(reply.contains("motorAudit")) << c.name;
  }
  // The record covers all the cases, so one check after the loop shows that none of them reached
  // SEFAZ or sent a report.
  EXPECT_TRUE(sefaz_.requests().empty());
  EXPECT_TRUE(state_reports().empty());
}

// The row's certificate has to be good here, or its refusal would come first. The audit shows the
// text as trimmed, "./-", beside empty digits, and the missing uf as SP.
TEST_F(ConsultaDfeTest, CnpjWithoutDigitsIsRefusedWithTheAudit) {
  serve_row([](auto& row) {
    row["cnpj"] = " ./- ";
    row.erase("uf");
  });
  EXPECT_EQ(post(kPath, R"({"companyId":7})").body(),
            R"({"cStat":"999","error":"cnpj_empty","maxNsu":null,"motorAudit":)"
            R"({"cnpjCadastroIntegracao":"./-","companyId":7,"environment":"1",)"
            R"("taxIdBase8":"","taxIdDigits":"","uf":"SP"},"ok":false,"ultNsu":null,)"
            R"("xMotivo":"CNPJ sem dígitos."})");
  EXPECT_TRUE(sefaz_.requests().empty());
  EXPECT_TRUE(state_reports().empty());
}

TEST_F(ConsultaDfeTest, FullReplyAndItsStateReportExactly) {
  serve_row([](auto& row) { row["sefazEnvironment"] = " Producao "; });
  // rawXml is the content of the SOAP body, with the nfeResultMsg element still around the answer,
  // so the expected text wraps the fixture the same way.
  const std::string raw_xml =
      R"(<nfeResultMsg xmlns="http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe">)" +
      reply_payload("replies/ret-dist-dfe-137.xml") + "</nfeResultMsg>";
  EXPECT_EQ(post(kPath, R"({"companyId":7})").body(),
            R"({"cStat":"137","distributionKind":"nfe","error":null,)"
            R"("maxNsu":"000000000001234","motorAudit":{"cnpjCadastroIntegracao":)"
            R"("23.765.766/0001-62","companyId":7,"environment":"Producao",)"
            R"("taxIdBase8":"23765766","taxIdDigits":"23765766000162","uf":"SP"},)"
            R"("nsuPersistError":null,"nsuPersisted":true,"ok":true,"rawXml":")" +
                json_quoted(raw_xml) +
                R"(","ultNsu":"000000000001234","xMotivo":"Nenhum documento localizado"})");

  // One consultation sends exactly one report, with the same NSUs as the reply but without the XML
  // and the audit.
  const auto reports = state_reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].target, kStatePath);
  EXPECT_EQ(reports[0].body,
            R"({"branchId":"7","companyId":7,"distributionKind":"nfe",)"
            R"("maxNsu":"000000000001234","statusCode":"137",)"
            R"("statusMessage":"Nenhum documento localizado","ultNsu":"000000000001234"})");
  EXPECT_EQ(reports[0].header("X-Fiscal-Internal-Key"), kKey);
  EXPECT_EQ(reports[0].header("content-type"), "application/json");
}

TEST_F(ConsultaDfeTest, SefazAnswersAndFailures) {
  // 137 without NSUs: accepted, nulls in the reply and in the report.
  answer_sefaz(kNothingNew);
  auto nothing = consult(R"({"companyId":7,"distributionKind":"cte"})");
  EXPECT_EQ(nothing["ok"], true);
  EXPECT_TRUE(nothing["ultNsu"].is_null());
  EXPECT_TRUE(nothing["maxNsu"].is_null());
  // Stops the test if nothing was reported, since back() on an empty list is undefined.
  ASSERT_EQ(state_reports().size(), 1u);
  EXPECT_EQ(state_reports().back().body,
            R"({"branchId":"7","companyId":7,"distributionKind":"cte","maxNsu":null,)"
            R"("statusCode":"137","statusMessage":"Nenhum documento localizado","ultNsu":null})");

  // A rejection is an answer: reported, with SEFAZ's values and the body.
  answer_sefaz(kRejected);
  auto rejected = consult();
  EXPECT_EQ(rejected["ok"], false);
  EXPECT_EQ(rejected["cStat"], "656");
  EXPECT_TRUE(rejected["error"].is_null());
  EXPECT_NE(rejected["rawXml"].get<std::string>().find("<cStat>656</cStat>"), std::string::npos);
  // nsuPersisted tells whether the backend took the report, not whether SEFAZ accepted the query,
  // so it is true beside ok false.
  EXPECT_EQ(rejected["nsuPersisted"], true);
  EXPECT_EQ(state_reports().size(), 2u);

  // HTTP 500: the failure's text, no SEFAZ keys, and no report.
  answer_sefaz("<soap:Fault/>", 500);
  auto failed = consult();
  EXPECT_EQ(failed["cStat"], "999");
  EXPECT_EQ(failed["ok"], false);
  EXPECT_EQ(failed["xMotivo"], failed["error"]);
  EXPECT_TRUE(failed["error"].get<std::string>().starts_with(
      "Network error: SEFAZ returned HTTP 500 Internal Server Error: "));
  EXPECT_EQ(failed["distributionKind"], "nfe");
  EXPECT_TRUE(failed["motorAudit"].is_object());
  // These keys are left out rather than set to null or false, which keeps "no report was tried"
  // apart from "the report failed". The count of two below confirms that none was sent.
  for (const char* key : {"rawXml", "nsuPersisted", "nsuPersistError"})
    EXPECT_FALSE(failed.contains(key)) << key;
  EXPECT_TRUE(failed["ultNsu"].is_null());
  EXPECT_EQ(state_reports().size(), 2u);
}

TEST_F(ConsultaDfeTest, StateReportOutcomes) {
  const std::string conflict(1000, 'c');
  struct Case {
    std::string name;
    BackendReply reply;
    nlohmann::json persisted;
    nlohmann::json error;  // a text or its start
  };
  // The 409 body of 1,000 characters is cut to 300 in the error. With the slow 200 the status
  // alone settles the matter, so a body that does not finish still counts as persisted. A dropped
  // connection has no status and gives the client's own text.
  const Case cases[] = {
      {"204", {.status = 204, .content_type = {}, .body = {}}, true, nullptr},
      {"409 with 1,000 characters", BackendReply::json(409, conflict), false,
       "HTTP 409 ao gravar NSU: " + conflict.substr(0, 300)},
      {"200 whose body never ends", BackendReply::trickle(std::string(1000, 'x'), 1000, 1s), true,
       nullptr},
      {"connection dropped", BackendReply::reset(), false, ""},
  };
  for (const auto& c : cases) {
    answer_state_with(c.reply);
    auto reply = consult();
    EXPECT_EQ(reply["nsuPersisted"], c.persisted) << c.name << reply;
    // An empty expected text stands for the client's own wording, which is checked only for being
    // a text without the HTTP prefix. Null and full texts are compared exactly.
    if (c.error.is_null() || !c.error.get<std::string>().empty()) {
      EXPECT_EQ(reply["nsuPersistError"], c.error) << c.name;
    } else {
      EXPECT_TRUE(reply["nsuPersistError"].is_string()) << c.name;
      EXPECT_FALSE(reply["nsuPersistError"].get<std::string>().starts_with("HTTP ")) << reply;
    }
    // The report never changes SEFAZ's part of the reply.
    EXPECT_EQ(reply["ok"], true) << c.name;
    EXPECT_EQ(reply["cStat"], "137") << c.name;
  }
}

// The variable changes between two consultations on the same fixture, and the second report
// already follows it. The path lacks a leading slash, which is added when it is joined to the base
// address.
TEST_F(ConsultaDfeTest, StatePathIsReadAtEachReport) {
  consult();
  env_->set("FISCAL_DOCUMENTS_DISTRIBUTION_STATE_PATH", "internal/state");
  consult();
  const auto reports = state_reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].target, kStatePath);
  EXPECT_EQ(reports[1].target, "/internal/state");
}

// A negative id is matched, audited and reported like any other, with its sign kept in the text
// form too.
TEST_F(ConsultaDfeTest, NegativeCompanyId) {
  auto row = company_row(-5, TestPki::shared().modern);
  serve_companies({row});
  auto reply = consult(R"({"companyId":-5})");
  EXPECT_EQ(reply["motorAudit"]["companyId"], -5);
  // at() throws when no report was sent, so the test fails cleanly instead of reading past the
  // end.
  EXPECT_TRUE(state_reports().at(0).body.starts_with(R"({"branchId":"-5","companyId":-5,)"));
}

}  // namespace
}  // namespace engine
