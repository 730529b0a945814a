// The engine keeps its connections to SEFAZ per company identity: a manifestation for one
// company never rides a connection that presented another's certificate, and a company whose
// certificate changed gets a new connection at once.
#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "sefaz_endpoint_test.hpp"
#include "sefaz_messages.hpp"
#include "xml_judge.hpp"

namespace engine {
namespace {

using fiscal::test::TestPki;
using test_support::company_row;
using test_support::RecordedRequest;
using test_support::ScriptedReply;

// The CNPJ is what ties a request recorded at SEFAZ to the company it was made for.
const std::string kCnpjA = "23765766000162";
const std::string kCnpjB = "11222333000181";

// The CNPJ is set apart from the archive, so a test can change a company's certificate while its
// CNPJ stays the same.
nlohmann::json row(int id, const fiscal::test::TestArchive& archive, const std::string& cnpj) {
  nlohmann::json company = company_row(id, archive);
  company["cnpj"] = cnpj;
  return company;
}

class KeptSefazConnectionsTest : public SefazEndpointTest {
 public:
  KeptSefazConnectionsTest() {
    // Read once and copied into the handler, which runs long after this constructor has returned.
    const std::string reply = test_support::soap_reply(
        "NFeRecepcaoEvento4", test_support::read_fixture("replies/ret-env-evento-135.xml"));
    sefaz_.reply_with([reply](const RecordedRequest&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(3));  // lets requests overlap
      return ScriptedReply{200, "application/soap+xml", reply, {}};
    });
  }

  // The status alone would not do, because the engine also reports its refusals with HTTP 200.
  // Only ok in the body tells whether SEFAZ accepted the event.
  bool manifest(int company_id) {
    const auto reply =
        post("/api/v1/manifestacao",
             nlohmann::json{{"companyId", company_id},
                            {"accessKey", "35200309091076000144550010001807401003642343"},
                            {"tpEvento", "210210"},
                            {"nSeqEvento", 1}}
                 .dump());
    return reply.result_int() == 200 && nlohmann::json::parse(reply.body())["ok"] == true;
  }

  // The company whose CNPJ the signed event carries.
  static std::string cnpj_of(const RecordedRequest& request) {
    for (const auto& cnpj : {kCnpjA, kCnpjB})
      if (request.body.find("<CNPJ>" + cnpj + "</CNPJ>") != std::string::npos) return cnpj;
    return "";
  }
};

TEST_F(KeptSefazConnectionsTest, AlternatingCompaniesEachRideOnlyConnectionsOfTheirOwn) {
  serve_companies({row(1, TestPki::shared().modern, kCnpjA),
                   row(2, TestPki::shared().other_company_archive, kCnpjB)});
  // The server is started here, before eight callers begin to post at once.
  start();
  std::atomic<int> next{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < 8; ++c)
    callers.emplace_back([&] {
      // The shared counter hands out each number once, whichever thread asks. Even numbers go to
      // company 1 and odd ones to company 2, so 0 to 59 gives exactly 30 each, in an interleaved
      // order. A thread ends when it draws 60 or more.
      for (int i = next++; i < 60; i = next++)
        if (!manifest(i % 2 == 0 ? 1 : 2)) ++failures;
    });
  for (auto& caller : callers) caller.join();
  EXPECT_EQ(failures.load(), 0);

  const auto requests = sefaz_.requests();
  ASSERT_EQ(requests.size(), 60u);
  // The leading "CN=" is needed: without it the first name would also be found inside the second,
  // and a mix-up of the two certificates could pass unnoticed.
  const std::map<std::string, std::string> subject_of = {{kCnpjA, "CN=EMPRESA TESTE LTDA:"},
                                                         {kCnpjB, "CN=OUTRA EMPRESA TESTE LTDA:"}};
  // The client's port stands for the connection, as two connections open at once to the same
  // server cannot share one.
  std::map<int, std::set<std::string>> subjects_per_connection;
  std::map<std::string, int> per_company;
  for (const auto& request : requests) {
    const std::string cnpj = cnpj_of(request);
    ASSERT_FALSE(cnpj.empty());
    ++per_company[cnpj];
    // Compares the company named in the event with the certificate presented on the connection
    // that carried it.
    EXPECT_NE(request.client_subject.find(subject_of.at(cnpj)), std::string::npos)
        << "an event of " << cnpj << " arrived on a connection of " << request.client_subject;
    subjects_per_connection[request.client_port].insert(request.client_subject);
  }
  EXPECT_EQ(per_company[kCnpjA], 30);
  EXPECT_EQ(per_company[kCnpjB], 30);
  for (const auto& [port, subjects] : subjects_per_connection)
    EXPECT_EQ(subjects.size(), 1u) << "connection from port " << port;
  // Eight callers have at most eight requests under way, so each of the two companies needs no
  // more than eight connections: 2 * 8 = 16. More would mean that idle connections are not used
  // again.
  EXPECT_LE(subjects_per_connection.size(), 16u);
}

TEST_F(KeptSefazConnectionsTest, ACompanyWhoseCertificateChangedGetsANewConnectionAtOnce) {
  serve_companies({row(7, TestPki::shared().modern, kCnpjA)});
  ASSERT_TRUE(manifest(7));
  ASSERT_TRUE(manifest(7));
  // Same company id and same CNPJ, but another archive. A connection kept by either of the first
  // two would wrongly be used again.
  serve_companies({row(7, TestPki::shared().other_company_archive, kCnpjA)});
  ASSERT_TRUE(manifest(7));

  const auto requests = sefaz_.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].client_port, requests[0].client_port);  // kept
  EXPECT_NE(requests[2].client_port, requests[0].client_port);
  EXPECT_NE(requests[2].client_subject.find("CN=OUTRA EMPRESA TESTE LTDA:"), std::string::npos)
      << requests[2].client_subject;
}

}  // namespace
}  // namespace engine
