/*
 * Runs the engine as a separate process with its settings in environment variables, against a fake
 * backend in the test. The tests read the cycle's lines from the process output and its requests
 * from the backend, so they cover what actually goes over the wire: targets, headers and empty
 * bodies. The settings are cut to a second where possible, since the waits are real. The second
 * test also calls the engine's own HTTP port while a consult is left unanswered.
 */
#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine_process.hpp"
#include "fake_backend.hpp"
#include "http_exchange.hpp"

namespace {

using namespace std::chrono_literals;
using test_support::BackendReply;
using test_support::BackendRequest;
using test_support::FakeBackend;

const std::string kKey = "chave-interna-secreta";
const std::string kBranchPath = "/api/monitor/fiscal-documents/branches/";

std::map<std::string, std::string> short_settings(const FakeBackend& backend) {
  // The trailing slash and the blanks around the key are deliberate: the tests expect targets
  // without a double slash and a trimmed key header. The one-minute interval leaves ample time to
  // compare the requests before a second cycle adds to them.
  return {{"TOLVARA_API_BASE_URL", backend.base_url() + "/"},
          {"FISCAL_INTERNAL_API_KEY", " " + kKey + " "},
          {"FISCAL_DOCUMENTS_AUTO_DISABLED", "0"},
          {"FISCAL_DOCUMENTS_AUTO_START_DELAY_SECONDS", "1"},
          {"FISCAL_DOCUMENTS_AUTO_EMPTY_RETRY_SECONDS", "1"},
          {"FISCAL_DOCUMENTS_AUTO_ERROR_RETRY_SECONDS", "1"},
          {"FISCAL_DOCUMENTS_AUTO_COMPANY_GAP_SECONDS", "1"},
          {"FISCAL_DOCUMENTS_AUTO_INTERVAL_MINUTES", "1"}};
}

// Keeps only the lines of the cycle, in order, so that other output of the engine cannot disturb
// the comparison.
std::vector<std::string> cycle_lines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);)
    if (line.starts_with("Auto NFe: ")) lines.push_back(line);
  return lines;
}

// Repeats whole pieces, so a multi-byte character stays intact and `times` counts characters, not
// bytes.
std::string repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// The branch ids double as the path check: one holds the characters that would change the
// path, one would climb out of it.
TEST(AutoNfeEngine, ThreeBranchCycleWithTheSecondRefused) {
  FakeBackend backend;
  const nlohmann::json list = {
      {{"companyId", 10}, {"branchId", " a/b?c#d%e "}, {"branchName", "Matriz São Paulo"}},
      {{"companyId", 11}, {"branchId", ".."}, {"branchName", "Filial 2"}},
      {{"companyId", 12}, {"branchId", "f3"}, {"branchName", "Filial 3"}}};
  // Both bodies are longer than the log keeps. A successful answer is cut to 300 characters and a
  // refused one to 500, which is 600 bytes of "ç" and 1500 bytes of "€", so a limit counted in
  // bytes would fail here.
  const std::string ok_body = repeat("ç", 400);
  const std::string refused_body = repeat("€", 600);
  backend.reply_with([&](const BackendRequest& request) {
    if (request.method == "GET") return BackendReply::json(200, list.dump());
    // Matches the encoded form. If the dots were sent as they are, this branch would get the 200
    // answer below and the expected 404 line would be missing.
    if (request.target == kBranchPath + "%2E%2E/consult")
      return BackendReply::json(404, refused_body);
    return BackendReply::json(200,
                              request.target.find("f3") != std::string::npos ? "pronto" : ok_body);
  });
  test_support::EngineProcess engine(short_settings(backend));
  // The cycle needs about four seconds of waits, the start delay and three gaps; the rest is
  // margin for a slow machine.
  ASSERT_TRUE(engine.process().wait_for_output("ciclo concluido", 60s))
      << engine.process().output();

  const std::string output = engine.process().output();
  EXPECT_EQ(cycle_lines(output),
            (std::vector<std::string>{
                "Auto NFe: ativo. Intervalo 1 min; primeira tentativa em 1s.",
                "Auto NFe: iniciando ciclo com 3 filial(is).",
                "Auto NFe: consultando filial a/b?c#d%e (Matriz São Paulo) companyId 10",
                "Auto NFe: filial a/b?c#d%e consultada. " + repeat("ç", 300),
                "Auto NFe: consultando filial .. (Filial 2) companyId 11",
                "Auto NFe: falha filial .. HTTP 404. " + repeat("€", 500),
                "Auto NFe: consultando filial f3 (Filial 3) companyId 12",
                "Auto NFe: filial f3 consultada. pronto",
                "Auto NFe: ciclo concluido; proximo em 1 min."}));
  // Searches the entire output, not just the lines of the cycle.
  EXPECT_EQ(output.find(kKey), std::string::npos);

  const auto requests = backend.requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/api/fiscal-documents/internal/engine-companies");
  EXPECT_EQ(requests[0].header("X-Fiscal-Internal-Key"), kKey);
  const std::string targets[] = {kBranchPath + "a%2Fb%3Fc%23d%25e/consult",
                                 kBranchPath + "%2E%2E/consult", kBranchPath + "f3/consult"};
  for (std::size_t i = 0; i < 3; ++i) {
    // Request 0 is the list, so the consult of branch i is request i + 1.
    const BackendRequest& consult = requests[i + 1];
    EXPECT_EQ(consult.method, "POST");
    EXPECT_EQ(consult.target, targets[i]);
    EXPECT_EQ(consult.body, "");
    // Only the list request carries the internal key; the consult goes out without it and without
    // headers that describe a body.
    EXPECT_EQ(consult.header("X-Fiscal-Internal-Key"), std::nullopt);
    EXPECT_EQ(consult.header("Content-Type"), std::nullopt);
    EXPECT_EQ(consult.header("Transfer-Encoding"), std::nullopt);
  }
}

// A consult waiting for its answer must not hold up the engine's other requests.
TEST(AutoNfeEngine, RequestsAreServedWhileAConsultIsInFlight) {
  FakeBackend backend;
  backend.reply_with([](const BackendRequest& request) {
    if (request.method == "GET")
      return BackendReply::json(200, R"([{"companyId":1,"branchId":"b1","branchName":"A"}])");
    return BackendReply::hang();
  });
  test_support::EngineProcess engine(short_settings(backend));
  // The second request is the consult, so from here on one is known to be open.
  ASSERT_TRUE(backend.wait_for_requests(2, 30s)) << engine.process().output();

  // Asked from another thread so that the wait for the answer can be given a limit.
  auto health = std::async(std::launch::async, [&] {
    return test_support::http_request(engine.port(), "GET", "/health").body();
  });
  ASSERT_EQ(health.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(health.get(), R"({"status":"ok"})");
  const auto lines = cycle_lines(engine.process().output());
  ASSERT_FALSE(lines.empty());
  // Still the last line after the health answer, which proves that the consult had not ended in
  // the meantime.
  EXPECT_EQ(lines.back(), "Auto NFe: consultando filial b1 (A) companyId 1");
  backend.release_hangs();
}

}  // namespace
