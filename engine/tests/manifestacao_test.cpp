/*
 * Drives the manifestation route from end to end: a test scripts what the backend lists and what
 * SEFAZ replies, posts a request, and compares the JSON that comes back. A request passes the key
 * check, its own field checks, the company list, the archive and the CNPJ before anything is
 * signed and sent. Faults before the exchange carry an error code with a message, faults in the
 * exchange repeat one text in error and xMotivo, and an answer from SEFAZ leaves error null. The
 * requests recorded by both fakes show how far a request got.
 */
#include "engine/manifestacao.hpp"

#include "engine_process.hpp"
#include "sefaz_endpoint_test.hpp"
#include "sefaz_messages.hpp"
#include "test_pki/command.hpp"
#include "test_pki/test_pki.hpp"
#include "xml_judge.hpp"

namespace engine {
namespace {

using fiscal::test::TestPki;
using test_support::BackendReply;
using test_support::base64;
using test_support::company_row;
using test_support::FakeBackend;
using test_support::FakeSefaz;
using test_support::ScriptedReply;

const std::string kAccessKey = "35200309091076000144550010001807401003642343";

class ManifestacaoTest : public SefazEndpointTest {
 public:
  // SEFAZ accepts events unless a test says otherwise, so tests about earlier steps need not
  // script it.
  ManifestacaoTest() { answer_sefaz(test_support::read_fixture("replies/ret-env-evento-135.xml")); }

  // An empty payload gives an empty HTTP body, not an empty SOAP envelope; SefazOutcomes needs
  // this to reach the XML parsing error. The handler holds copies, as it is called after this
  // method has returned.
  void answer_sefaz(const std::string& payload, int status = 200) {
    const std::string body =
        payload.empty() ? "" : test_support::soap_reply("NFeRecepcaoEvento4", payload);
    sefaz_.reply_with([body, status](const auto&) {
      return ScriptedReply{status, "application/soap+xml", body, {}};
    });
  }

  // Sends a valid key by default. The argument holds whole header lines with their line ends, so a
  // test can pass several keys, or "" for none.
  test_support::HttpResponse post(const std::string& body,
                                  const std::string& key_headers = "X-Fiscal-Internal-Key: " +
                                                                   kKey + "\r\n") {
    return SefazEndpointTest::post("/api/v1/manifestacao", body, key_headers);
  }

  // The justification is given as JSON text, not as plain text, so that a caller can tell null
  // from an empty string: "null" gives null, and a pair of quotes gives "". Plain words without
  // quotes would fail to parse.
  static std::string body(const std::string& tp_evento = "210210",
                          const std::string& justification_json = "null", int company_id = 7,
                          const std::string& access_key = kAccessKey, long n_seq = 1) {
    auto json = nlohmann::json::parse(R"({"justification":)" + justification_json + "}");
    json.update({{"companyId", company_id},
                 {"accessKey", access_key},
                 {"tpEvento", tp_evento},
                 {"nSeqEvento", n_seq}});
    return json.dump();
  }

  // Builds the reply by hand to pin it byte for byte, with its keys in alphabetical order. The
  // message is pasted in as it is, so it must not hold characters that JSON escapes.
  static std::string refusal(const std::string& code, const std::string& message) {
    return R"({"cStat":"999","error":")" + code + R"(","nProt":null,"ok":false,"xMotivo":")" +
           message + R"("})";
  }
};

// Rows with two faults pin the order of the checks: a wrong key is reported before a bad access
// key, and a bad access key before a bad event type. Moving a check in the engine changes which
// error the caller sees.
TEST_F(ManifestacaoTest, RefusalsInOrderWithTheirExactReplies) {
  struct Case {
    std::string name;
    std::function<void(ManifestacaoTest&)> arrange;
    std::string body;
    // Empty when the message ends in text that is not pinned here; such rows are checked by their
    // beginning after the loop's first comparison.
    std::string expected;
  };
  // Longer than the 500 characters that the error message quotes, so the row also proves that the
  // quote is cut. It lives outside the table because the backend's handler refers to it.
  const std::string html(2000, 'h');
  const Case cases[] = {
      {"no key configured", [](auto& t) { t.env_->set("FISCAL_INTERNAL_API_KEY", ""); }, body(),
       refusal(
           "missing_fiscal_internal_api_key",
           "FISCAL_INTERNAL_API_KEY não definida no processo do TolvaraFiscalDocumentsEngine.")},
      {"wrong key, bad access key", [](auto& t) { t.env_->set("FISCAL_INTERNAL_API_KEY", "x"); },
       body("210210", "null", 7, "123"),
       refusal("unauthorized_internal", "X-Fiscal-Internal-Key ausente ou inválida.")},
      {"bad access key, bad type", [](auto&) {}, body("1", "null", 7, "123"),
       refusal("invalid_access_key", "Chave de acesso deve ter 44 dígitos.")},
      {"bad type", [](auto&) {}, body("210201"),
       refusal("invalid_tp_evento", "tpEvento inválido para manifestação do destinatário.")},
      {"blank justification", [](auto&) {}, body("210220", R"("   ")"),
       refusal("missing_justification", "Justificativa obrigatória para este tipo de evento.")},
      {"html 404",
       [&](auto& t) {
         t.backend_.reply_with([&](const auto&) {
           BackendReply reply = BackendReply::json(404, html);
           reply.content_type = "text/html";
           return reply;
         });
       },
       body(),
       refusal("integration_api_http_error",
               "HTTP 404 da API do Tolvara ao listar engine-companies: " + html.substr(0, 500))},
      {"object instead of list", [](auto& t) { t.serve_companies(nlohmann::json::object()); },
       body(), ""},
      {"unknown company", [](auto&) {}, body("210210", "null", 99),
       refusal("company_not_found", "Empresa não encontrada em engine-companies (companyId).")},
      {"line break in the archive",
       [](auto& t) {
         // Blanks around the archive are dropped before decoding, but a line break inside it is an
         // error. After trimming, the eight characters before the break take offsets 0 to 7, so
         // the break, character code 10, is reported at offset 8 and not at 10.
         auto row = company_row(7, TestPki::shared().modern);
         std::string text = row["pfxBase64"];
         row["pfxBase64"] = "  " + text.substr(0, 8) + "\n" + text.substr(8) + "\n";
         t.serve_companies({row});
       },
       body(), refusal("pfx_base64", "PFX base64 inválido: Invalid symbol 10, offset 8.")},
      {"empty archive",
       [](auto& t) {
         // Both fields are empty, and the certificate error is the one expected: the archive is
         // opened before the CNPJ is looked at.
         auto row = company_row(7, TestPki::shared().modern);
         row["pfxBase64"] = "";
         row["cnpj"] = "";
         t.serve_companies({row});
       },
       body(), ""},
      {"cnpj of punctuation",
       [](auto& t) {
         // The CNPJ is reduced to its digits, and here none remain.
         auto row = company_row(7, TestPki::shared().modern);
         row["cnpj"] = "../-";
         t.serve_companies({row});
       },
       body(), refusal("cnpj_empty", "CNPJ sem dígitos.")},
  };
  for (const auto& c : cases) {
    ManifestacaoTest& t = *this;
    // Brings each row back to the same start: no server left from the row before, the right key
    // and a usable company 7. The row's arrange step then spoils what it needs to; without the
    // reset its faults would pile up on those of earlier rows.
    server_.reset();
    env_->set("FISCAL_INTERNAL_API_KEY", kKey);
    serve_companies({company_row(7, TestPki::shared().modern)});
    c.arrange(t);
    const auto response = post(c.body);
    // Refusals by the handler travel as HTTP 200, with the fault in the body. Only the checks made
    // before the handler use other statuses.
    EXPECT_EQ(response.result_int(), 200u) << c.name;
    EXPECT_EQ(response[http::field::content_type], "application/json") << c.name;
    if (!c.expected.empty()) {
      EXPECT_EQ(response.body(), c.expected) << c.name;
      continue;
    }
    const auto reply = nlohmann::json::parse(response.body());
    // The name of the row picks the check, so renaming it in the table alone would send it to the
    // certificate branch below.
    if (c.name == "object instead of list") {
      EXPECT_EQ(reply["error"], "integration_api_json");
      EXPECT_TRUE(reply["xMotivo"].get<std::string>().starts_with(
          "JSON invalido da API do Tolvara: struct EngineRow"))
          << reply["xMotivo"];
    } else {
      EXPECT_EQ(reply["error"], "certificate");
      EXPECT_TRUE(
          reply["xMotivo"].get<std::string>().starts_with("Certificado A1: Certificate error: "))
          << reply["xMotivo"];
    }
  }
  // Checked once for all rows: not one of these refusals may come after an event has been sent.
  EXPECT_TRUE(sefaz_.requests().empty());
}

// Header names ignore case, but the key does not. Blanks and tabs around the key are dropped, and
// where two headers are sent the first decides, so a right key in second place does not help.
TEST_F(ManifestacaoTest, KeyHeaderForms) {
  struct Case {
    std::string headers;
    bool accepted;
  };
  const Case cases[] = {
      {"X-Fiscal-Internal-Key:  \t" + kKey + " \t\r\n", true},
      {"x-fiscal-internal-key: " + kKey + "\r\n", true},
      {"X-Fiscal-Internal-Key: SEGREDO-INTERNO\r\n", false},
      {"X-Fiscal-Internal-Key: segredo-intern\xC3\xB3\r\n", false},
      {"X-Fiscal-Internal-Key: errado\r\nX-Fiscal-Internal-Key: " + kKey + "\r\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const auto reply = nlohmann::json::parse(post(body(), c.headers).body());
    // Compares two truth values, so it fails both when a good key is refused and when a bad one
    // gets through. An accepted request may still end in another way.
    EXPECT_EQ(reply["error"] == "unauthorized_internal", !c.accepted) << c.headers << reply;
  }
  // The key reaches the backend trimmed.
  EXPECT_EQ(backend_.requests().at(0).header("X-Fiscal-Internal-Key"), kKey);

  // A body the server layer refuses never reaches the key check.
  EXPECT_EQ(post("{", "").result_int(), 400u);
  EXPECT_EQ(post(R"({"companyId":"7"})", "").result_int(), 422u);
}

TEST_F(ManifestacaoTest, RequestChecks) {
  struct Case {
    std::string body;
    std::string error;  // "" when SEFAZ was reached
  };
  // Only the digits of the access key count, and there must be 44 of them: "NFe" in front of a
  // full key does no harm, while "x" in place of its first digit leaves 43. The type is trimmed.
  // Types 210220 and 210240 need a justification that is not blank; 210200 does not. A sequence
  // number of 0 is accepted.
  const Case cases[] = {
      {body("210210", "null", 7, "NFe" + kAccessKey), ""},
      {body("210210", "null", 7, kAccessKey.substr(1)), "invalid_access_key"},
      {body("210210", "null", 7, kAccessKey + "1"), "invalid_access_key"},
      {body("210210", "null", 7, "x" + kAccessKey.substr(1)), "invalid_access_key"},
      {body(" 210210 "), ""},
      {body("210220"), "missing_justification"},
      {body("210240", R"("")"), "missing_justification"},
      {body("210200", R"("   ")"), ""},
      {body("210210", "null", 7, kAccessKey, 0), ""},
  };
  for (const auto& c : cases) {
    const auto reply = nlohmann::json::parse(post(c.body).body());
    if (c.error.empty()) {
      EXPECT_TRUE(reply["error"].is_null()) << c.body << reply;
    } else {
      EXPECT_EQ(reply["error"], c.error) << c.body;
    }
  }
  // A negative number does not fit the field's type, so the body is refused with 422 before the
  // handler runs. The same holds for the event type sent as a number below.
  EXPECT_EQ(post(body("210210", "null", 7, kAccessKey, -1)).result_int(), 422u);
  EXPECT_EQ(
      post(R"({"companyId":7,"accessKey":"k","tpEvento":210200,"nSeqEvento":1})").result_int(),
      422u);

  // The type went out trimmed; the justification of 210200 did not go out at all.
  const auto requests = sefaz_.requests();
  // Only requests that reached SEFAZ are recorded, so the indexes skip the refused rows: 0 to 3
  // are the first, fifth, eighth and ninth rows of the table. Adding or moving an accepted row
  // shifts them.
  EXPECT_NE(requests.at(1).body.find("<tpEvento>210210</tpEvento>"), std::string::npos);
  EXPECT_EQ(requests.at(2).body.find("<xJust>"), std::string::npos);
  EXPECT_NE(requests.at(3).body.find("<nSeqEvento>0</nSeqEvento>"), std::string::npos);
}

TEST_F(ManifestacaoTest, BackendFaults) {
  // Unfit rows fail the list whatever company was asked for.
  auto unfit = company_row(8, TestPki::shared().modern);
  // The bad row belongs to company 8 while the request asks for company 7. The list is read as a
  // whole, so one bad row makes it unusable for every company.
  unfit["pfxBase64"] = nullptr;
  serve_companies({company_row(7, TestPki::shared().modern), unfit});
  EXPECT_EQ(nlohmann::json::parse(post(body()).body())["error"], "integration_api_json");
  auto string_id = company_row(7, TestPki::shared().modern);
  string_id["companyId"] = "12";
  serve_companies({string_id});
  EXPECT_EQ(nlohmann::json::parse(post(body()).body())["error"], "integration_api_json");
  serve_companies({{"rows", nlohmann::json::array()}});
  EXPECT_EQ(nlohmann::json::parse(post(body()).body())["error"], "integration_api_json");

  // Two rows with the asked id: the first is used (the second's archive is broken).
  auto second = company_row(7, TestPki::shared().modern);
  // Not base64, so the request would fail if this row were picked instead of the first.
  second["pfxBase64"] = "!";
  serve_companies({company_row(7, TestPki::shared().modern), second});
  EXPECT_TRUE(nlohmann::json::parse(post(body()).body())["error"].is_null());

  // A reply that breaks off has an error code of its own and is not reported as bad JSON.
  backend_.reply_with(
      [](const auto&) { return BackendReply::cut_off(std::string(4000, ' '), 100); });
  auto cut_reply = nlohmann::json::parse(post(body()).body());
  EXPECT_EQ(cut_reply["error"], "integration_api_body");
  EXPECT_TRUE(
      cut_reply["xMotivo"].get<std::string>().starts_with("Corpo da resposta da API do Tolvara: "));

  // A redirect counts as an HTTP error and is not followed. Following it would carry the request,
  // which includes the internal key, to an address other than the configured one; the second
  // backend proves that nothing arrives there.
  FakeBackend elsewhere;
  const std::string target = elsewhere.base_url() + "/stolen";
  backend_.reply_with([target](const auto&) { return BackendReply::redirect(target); });
  EXPECT_EQ(nlohmann::json::parse(post(body()).body())["error"], "integration_api_http_error");
  EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(ManifestacaoTest, ControlBytesInThePathNeverLeave) {
  // Written into a request as it stands, this path would end the request line early and turn the
  // rest into a header. The engine reports the backend as unreachable instead, and the backend
  // sees no request.
  env_->set("FISCAL_DOCUMENTS_ENGINE_COMPANIES_PATH", "/list\r\nX-Injected: 1");
  const auto reply = nlohmann::json::parse(post(body()).body());
  EXPECT_EQ(reply["error"], "integration_api_unreachable");
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(ManifestacaoTest, UnreachableBackend) {
  // Held until the end of the test, while the engine tries to connect to its port.
  const test_support::ClosedLoopbackPort closed;
  env_->set("TOLVARA_API_BASE_URL", "http://127.0.0.1:" + std::to_string(closed.port()));
  const auto reply = nlohmann::json::parse(post(body()).body());
  EXPECT_EQ(reply["error"], "integration_api_unreachable");
  EXPECT_TRUE(reply["xMotivo"].get<std::string>().starts_with("Falha ao buscar engine-companies: "))
      << reply["xMotivo"];
}

// Three kinds of outcome are told apart. Success is ok true, for a registered event (135) and also
// for one registered before (573). A rejection is ok false with SEFAZ's own cStat and no error. A
// failed exchange is ok false with cStat 999 and the same text in error and xMotivo.
TEST_F(ManifestacaoTest, SefazOutcomes) {
  const std::string event_135 = test_support::read_fixture("replies/ret-env-evento-135.xml");
  // The justification holds outer blanks, quotes, an ampersand and a non-ASCII letter. The checks
  // on the batch below show that it goes out trimmed and escaped.
  EXPECT_EQ(post(body("210240", R"(" Mercadoria \"não\" recebida & devolvida ")")).body(),
            R"({"cStat":"135","error":null,"nProt":"891261234567890","ok":true,)"
            R"("xMotivo":"Evento registrado e vinculado a NF-e"})");
  // Cut out of the SOAP envelope as text, so that the schema and the signature are checked against
  // what was really sent and not against XML written anew.
  const std::string batch =
      test_support::cut_element(sefaz_.requests().back().body, "<envEvento", "</envEvento>");
  EXPECT_TRUE(test_support::validates_against("envConfRecebto_v1.00.xsd", batch));
  // The signature refers to the event by its Id, and xmlsec1 has to be told that this attribute of
  // infEvento is an identifier, or it cannot find the signed element. The --insecure option leaves
  // out the check of the certificate, so this proves that the signature is intact, not that its
  // certificate is trusted.
  const auto verified = test_support::run_judge(
      "xmlsec1",
      {"--verify", "--id-attr:Id", "infEvento", "--enabled-key-data", "x509", "--insecure"}, batch);
  EXPECT_EQ(verified.exit_code, 0) << verified.output;
  EXPECT_NE(batch.find("<xJust>Mercadoria &quot;não&quot; recebida &amp; devolvida</xJust>"),
            std::string::npos);

  answer_sefaz(test_support::read_fixture("replies/ret-env-evento-573.xml"));
  auto duplicate = nlohmann::json::parse(post(body()).body());
  // A duplicate is a success because the event is already on record, so repeating a request does
  // no harm. This reply yields no protocol number, hence the null.
  EXPECT_EQ(duplicate["cStat"], "573");
  EXPECT_EQ(duplicate["ok"], true);
  EXPECT_TRUE(duplicate["nProt"].is_null());
  EXPECT_TRUE(duplicate["error"].is_null());

  answer_sefaz(test_support::read_fixture("replies/ret-env-evento-rejected.xml"));
  auto rejected = nlohmann::json::parse(post(body()).body());
  EXPECT_EQ(rejected["ok"], false);
  // 999 is the engine's own code for a failure without an answer; a rejection must keep the code
  // that SEFAZ gave.
  EXPECT_NE(rejected["cStat"], "999");
  EXPECT_TRUE(rejected["error"].is_null());

  answer_sefaz("<soap:Fault/>", 500);
  auto failed = nlohmann::json::parse(post(body()).body());
  EXPECT_EQ(failed["cStat"], "999");
  EXPECT_EQ(failed["ok"], false);
  EXPECT_EQ(failed["xMotivo"], failed["error"]);
  EXPECT_TRUE(failed["error"].get<std::string>().starts_with(
      "Network error: SEFAZ returned HTTP 500 Internal Server Error: "));

  answer_sefaz("");
  auto empty = nlohmann::json::parse(post(body()).body());
  EXPECT_EQ(empty["cStat"], "999");
  EXPECT_EQ(empty["xMotivo"], empty["error"]);
  EXPECT_TRUE(empty["error"].get<std::string>().starts_with("XML parsing failed: "));

  // Authorities that cannot be read fail the exchange before anything reaches SEFAZ.
  answer_sefaz(event_135);
  // Earlier steps have left requests on record, so the check below compares with this count
  // instead of expecting an empty list.
  const auto reached = sefaz_.requests().size();
  env_->set("FISCAL_SEFAZ_CA_FILE", "/nonexistent/icp-brasil.pem");
  auto unreadable = nlohmann::json::parse(post(body()).body());
  EXPECT_EQ(unreadable["cStat"], "999");
  EXPECT_EQ(unreadable["xMotivo"], unreadable["error"]);
  EXPECT_TRUE(unreadable["error"].get<std::string>().starts_with("Network error: "))
      << unreadable["error"];
  EXPECT_EQ(sefaz_.requests().size(), reached);
}

// An EC certificate opens and serves TLS, but events are signed with RSA only.
TEST_F(ManifestacaoTest, SigningFailureIsAnExchangeFailure) {
  fiscal::test::TempDir folder;
  const auto& pki = TestPki::shared();
  const auto q = [](const std::filesystem::path& p) { return fiscal::test::quoted_path(p); };
  // Makes a key and a request, has the test PKI's intermediate authority sign it, and packs both
  // into a PKCS#12 archive with the passphrase "ec". Each command reads files that the one before
  // wrote, so the loop below stops at the first failure.
  const std::string commands[] = {
      "openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " +
          q(folder / "ec.key") + " -out " + q(folder / "ec.csr") + " -subj '/CN=EC TESTE'",
      "openssl x509 -req -days 30 -in " + q(folder / "ec.csr") + " -CA " +
          q(pki.intermediate.certificate) + " -CAkey " + q(pki.intermediate.key) +
          " -set_serial 90 -out " + q(folder / "ec.pem"),
      "openssl pkcs12 -export -inkey " + q(folder / "ec.key") + " -in " + q(folder / "ec.pem") +
          " -passout pass:ec -out " + q(folder / "ec.p12"),
  };
  for (const auto& command : commands) {
    const auto outcome = fiscal::test::run_command(command);
    ASSERT_EQ(outcome.exit_code, 0) << outcome.output;
  }
  auto row = company_row(7, TestPki::shared().modern);
  row["pfxBase64"] = base64(fiscal::test::read_bytes(folder / "ec.p12"));
  row["passphrase"] = "ec";
  serve_companies({row});
  const auto reply = nlohmann::json::parse(post(body()).body());
  EXPECT_EQ(reply["cStat"], "999");
  EXPECT_EQ(reply["xMotivo"], reply["error"]);
  // "Certificate error: " appears twice because the signing step puts its own context around an
  // error that already has that prefix. The start of the message shows that signing failed, not
  // the opening of the archive.
  EXPECT_TRUE(reply["error"].get<std::string>().starts_with(
      "Certificate error: Assinatura XML do evento de manifestação: Certificate error: "))
      << reply["error"];
  EXPECT_TRUE(sefaz_.requests().empty());
}

TEST_F(ManifestacaoTest, ArchivesAndPassphrases) {
  auto padded = company_row(7, TestPki::shared().legacy);
  // Blanks around the passphrase are dropped before it is used.
  padded["passphrase"] = "  " + TestPki::shared().legacy.passphrase + "\t";
  // Blanks and line ends around the archive are tolerated, unlike the line break inside it in
  // RefusalsInOrderWithTheirExactReplies.
  padded["pfxBase64"] = "\n " + padded["pfxBase64"].get<std::string>() + " \r\n";
  serve_companies({padded, company_row(8, TestPki::shared().non_ascii_passphrase)});
  EXPECT_TRUE(nlohmann::json::parse(post(body()).body())["ok"]);
  EXPECT_TRUE(nlohmann::json::parse(post(body("210210", "null", 8)).body())["ok"]);

  auto wrong = company_row(7, TestPki::shared().modern);
  wrong["passphrase"] = "not-it";
  serve_companies({wrong});
  auto refused = nlohmann::json::parse(post(body()).body());
  EXPECT_EQ(refused["error"], "certificate");
  EXPECT_TRUE(
      refused["xMotivo"].get<std::string>().starts_with("Certificado A1: Certificate error: "));
}

// Opened archives are kept by their bytes and passphrase, not by company: the same company with
// another archive presents it on the very next request, and a wrong passphrase is refused even
// right after the right one opened the same archive.
TEST_F(ManifestacaoTest, KeptIdentitiesFollowTheArchiveNotTheCompany) {
  // Reads the most recent request, so it must be called after the post whose chain is wanted.
  const auto chain_presented = [&] { return sefaz_.requests().back().client_chain_length; };
  serve_companies({company_row(7, TestPki::shared().modern)});
  ASSERT_TRUE(nlohmann::json::parse(post(body()).body())["ok"]);
  // The same row a second time, so that company 7 has been served twice with its first archive
  // before that archive is replaced.
  ASSERT_TRUE(nlohmann::json::parse(post(body()).body())["ok"]);
  const int alone = chain_presented();

  serve_companies({company_row(7, TestPki::shared().with_chain)});
  ASSERT_TRUE(nlohmann::json::parse(post(body()).body())["ok"]);
  // The new archive also holds chain certificates, so a longer chain at SEFAZ proves that the new
  // archive was used. Had the identity been kept by company id, the length would be unchanged.
  EXPECT_GT(chain_presented(), alone);

  auto wrong = company_row(7, TestPki::shared().with_chain);
  // The archive's bytes are the same as in the request just served, and only the passphrase
  // differs. A lookup by bytes alone would find the opened archive and let the wrong passphrase
  // through.
  wrong["passphrase"] = TestPki::shared().with_chain.passphrase + "x";
  serve_companies({wrong});
  EXPECT_EQ(nlohmann::json::parse(post(body()).body())["error"], "certificate");
}

}  // namespace
}  // namespace engine
