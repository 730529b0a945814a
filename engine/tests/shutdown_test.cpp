#include <gtest/gtest.h>

#include <signal.h>

#include <boost/asio/ip/tcp.hpp>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "company_rows.hpp"
#include "engine_process.hpp"
#include "fake_backend.hpp"
#include "fake_sefaz.hpp"
#include "http_exchange.hpp"
#include "sefaz_messages.hpp"
#include "test_pki/test_pki.hpp"
#include "xml_judge.hpp"

namespace {

using namespace std::chrono_literals;
using fiscal::test::TestPki;
using test_support::ScriptedReply;

const std::string kKey = "k";
const std::string kBody =
    R"({"companyId":7,"accessKey":"35200309091076000144550010001807401003642343",)"
    R"("tpEvento":"210210","nSeqEvento":1})";

// The engine binary with one company whose manifestation the fake SEFAZ holds until the test
// lets it answer.
class Shutdown : public ::testing::Test {
 protected:
  Shutdown()
      : sefaz_({TestPki::shared().server.certificate, TestPki::shared().server.key,
                TestPki::shared().client_ca_bundle, 0}),
        released_(release_.get_future().share()) {
    const std::string companies =
        nlohmann::json::array({test_support::company_row(7, TestPki::shared().modern)}).dump();
    backend_.reply_with(
        [companies](const auto&) { return test_support::BackendReply::json(200, companies); });
    const std::string answer = test_support::soap_reply(
        "NFeRecepcaoEvento4", test_support::read_fixture("replies/ret-env-evento-135.xml"));
    sefaz_.reply_with([answer, released = released_](const auto&) {
      released.wait();
      return ScriptedReply{200, "application/soap+xml", answer, {}};
    });
    engine_ = std::make_unique<test_support::EngineProcess>(std::map<std::string, std::string>{
        {"FISCAL_INTERNAL_API_KEY", kKey},
        {"TOLVARA_API_BASE_URL", backend_.base_url()},
        {"FISCAL_SEFAZ_BASE_URL", sefaz_.base_url()},
        {"FISCAL_SEFAZ_CA_FILE", TestPki::shared().ca.certificate.string()}});
  }
  // The fake's handler must not stay blocked once the test is over.
  ~Shutdown() override { release(); }

  void release() {
    if (!released_once_.exchange(true)) release_.set_value();
  }

  // Sends the manifestation, waits until SEFAZ holds it, then signals the engine.
  std::future<test_support::HttpResponse> request_held_then_signal(int number = SIGTERM) {
    auto answer = std::async(std::launch::async, [port = engine_->port()] {
      return test_support::http_request(
          port, "POST", "/api/v1/manifestacao", kBody,
          "Content-Type: application/json\r\nX-Fiscal-Internal-Key: " + kKey + "\r\n");
    });
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (sefaz_.requests().empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(20ms);
    EXPECT_EQ(sefaz_.requests().size(), 1u);
    engine_->process().signal(number);
    EXPECT_TRUE(engine_->process().wait_for_output("encerrando", 10s))
        << engine_->process().output();
    return answer;
  }

  bool connect_is_refused() {
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    boost::system::error_code ec;
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), engine_->port()}, ec);
    return ec == boost::asio::error::connection_refused;
  }

  test_support::FakeBackend backend_;
  test_support::FakeSefaz sefaz_;
  std::promise<void> release_;
  std::shared_future<void> released_;
  std::atomic<bool> released_once_{false};
  std::unique_ptr<test_support::EngineProcess> engine_;
};

TEST_F(Shutdown, TermLetsTheHeldRequestFinishAndRefusesNewConnections) {
  auto answer = request_held_then_signal();
  EXPECT_TRUE(connect_is_refused());

  release();
  ASSERT_EQ(answer.wait_for(30s), std::future_status::ready);
  const auto response = answer.get();
  EXPECT_EQ(response.result_int(), 200u);
  EXPECT_EQ(nlohmann::json::parse(response.body())["cStat"], "135") << response.body();
  EXPECT_FALSE(response.keep_alive());
  EXPECT_EQ(engine_->process().wait_for_exit(30s), 0) << engine_->process().output();
}

TEST_F(Shutdown, IntStopsTheSameWay) {
  auto answer = request_held_then_signal(SIGINT);
  EXPECT_TRUE(connect_is_refused());
  release();
  ASSERT_EQ(answer.wait_for(30s), std::future_status::ready);
  EXPECT_EQ(nlohmann::json::parse(answer.get().body())["cStat"], "135");
  EXPECT_EQ(engine_->process().wait_for_exit(30s), 0) << engine_->process().output();
}

// SEFAZ still holds the request when the drain bound runs out: the engine ends all the same,
// cutting that request off, and says so.
TEST_F(Shutdown, RequestStillRunningAtTheBoundIsCutAndTheExitIsStillZero) {
  auto answer = request_held_then_signal();
  EXPECT_EQ(engine_->process().wait_for_exit(60s), 0) << engine_->process().output();
  EXPECT_NE(engine_->process().output().find("encerrando com 1 requisicoes em andamento"),
            std::string::npos)
      << engine_->process().output();
  EXPECT_THROW(answer.get(), std::exception);
}

}  // namespace
