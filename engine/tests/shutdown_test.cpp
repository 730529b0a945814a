#include <gtest/gtest.h>

#include <signal.h>

#include <boost/asio/ip/tcp.hpp>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "company_rows.hpp"
#include "engine/engine_routes.hpp"
#include "engine_process.hpp"
#include "fake_backend.hpp"
#include "fake_sefaz.hpp"
#include "http_exchange.hpp"
#include "in_process_server.hpp"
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

bool connect_is_refused(unsigned short port) {
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  boost::system::error_code ec;
  socket.connect({boost::asio::ip::make_address("127.0.0.1"), port}, ec);
  return ec == boost::asio::error::connection_refused;
}

// One company whose manifestation the fake SEFAZ holds until the test lets it answer.
class HeldManifestation : public ::testing::Test {
 protected:
  HeldManifestation()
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
  }
  // The fake's handler must not stay blocked once the test is over.
  ~HeldManifestation() override { release(); }

  std::map<std::string, std::string> settings() const {
    return {{"FISCAL_INTERNAL_API_KEY", kKey},
            {"TOLVARA_API_BASE_URL", backend_.base_url()},
            {"FISCAL_SEFAZ_BASE_URL", sefaz_.base_url()},
            {"FISCAL_SEFAZ_CA_FILE", TestPki::shared().ca.certificate.string()}};
  }

  void release() {
    if (!released_once_.exchange(true)) release_.set_value();
  }

  // Sends the manifestation and waits until SEFAZ holds it.
  std::future<test_support::HttpResponse> request_held(unsigned short port) {
    auto answer = std::async(std::launch::async, [port] {
      return test_support::http_request(
          port, "POST", "/api/v1/manifestacao", kBody,
          "Content-Type: application/json\r\nX-Fiscal-Internal-Key: " + kKey + "\r\n");
    });
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (sefaz_.requests().empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(5ms);
    EXPECT_EQ(sefaz_.requests().size(), 1u);
    return answer;
  }

  static void expect_answered(std::future<test_support::HttpResponse>& answer) {
    ASSERT_EQ(answer.wait_for(30s), std::future_status::ready);
    const auto response = answer.get();
    EXPECT_EQ(response.result_int(), 200u);
    EXPECT_EQ(nlohmann::json::parse(response.body())["cStat"], "135") << response.body();
    EXPECT_FALSE(response.keep_alive());
  }

  test_support::FakeBackend backend_;
  test_support::FakeSefaz sefaz_;
  std::promise<void> release_;
  std::shared_future<void> released_;
  std::atomic<bool> released_once_{false};
};

// The runtime in-process, told to shut down as a signal would tell it.
class RuntimeShutdown : public HeldManifestation {
 protected:
  void start(std::chrono::steady_clock::duration drain_bound) {
    auto env = std::make_shared<engine::MapEnvironment>();
    for (const auto& [name, value] : settings()) env->set(name, value);
    server_ = std::make_unique<test_support::InProcessServer>(
        engine::build_router,
        test_support::InProcessServer::Options{.loops = 2, .drain_bound = drain_bound, .env = env});
  }

  bool refuses_connections_soon() {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!connect_is_refused(server_->port())) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // Whether the runtime's loops end by themselves within a margin far beyond any bound the
  // tests set; if not, they are ended here so that the test can fail instead of hanging.
  bool ends_by_itself() {
    auto ended = std::async(std::launch::async, [this] { server_->runtime().wait(); });
    if (ended.wait_for(30s) == std::future_status::ready) return true;
    server_->runtime().stop();
    return false;
  }

  std::unique_ptr<test_support::InProcessServer> server_;
};

// The bound is far longer than the test may take: only the last request leaving can end the
// drain in time.
TEST_F(RuntimeShutdown, HeldRequestFinishesNewConnectionsAreRefusedAndItsEndWakesTheDrain) {
  start(std::chrono::hours(1));
  auto answer = request_held(server_->port());
  server_->runtime().shut_down();
  EXPECT_TRUE(refuses_connections_soon());
  release();
  expect_answered(answer);
  EXPECT_TRUE(ends_by_itself());
}

TEST_F(RuntimeShutdown, WithNothingInFlightTheLoopsEndAtOnce) {
  start(std::chrono::hours(1));
  server_->runtime().shut_down();
  EXPECT_TRUE(ends_by_itself());
}

// SEFAZ still holds the request when the drain bound runs out: the runtime ends all the same,
// cutting that request off, and says so.
TEST_F(RuntimeShutdown, RequestStillRunningAtTheBoundIsCut) {
  start(200ms);
  auto answer = request_held(server_->port());
  testing::internal::CaptureStderr();
  server_->runtime().shut_down();
  EXPECT_TRUE(ends_by_itself());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "encerrando com 1 requisicoes em andamento\n");
  // Dropping the runtime closes the connection it still held, unanswered.
  server_.reset();
  EXPECT_THROW(answer.get(), std::exception);
}

// The engine binary, told by a signal: the held request finishes, new connections are refused,
// and the process exits 0.
class SignalShutdown : public HeldManifestation {
 protected:
  void stops_cleanly_on(int number) {
    test_support::EngineProcess engine(settings());
    auto answer = request_held(engine.port());
    engine.process().signal(number);
    EXPECT_TRUE(engine.process().wait_for_output("encerrando", 10s)) << engine.process().output();
    EXPECT_TRUE(connect_is_refused(engine.port()));
    release();
    expect_answered(answer);
    EXPECT_EQ(engine.process().wait_for_exit(30s), 0) << engine.process().output();
  }
};

TEST_F(SignalShutdown, Term) {
  stops_cleanly_on(SIGTERM);
}

TEST_F(SignalShutdown, Int) {
  stops_cleanly_on(SIGINT);
}

}  // namespace
