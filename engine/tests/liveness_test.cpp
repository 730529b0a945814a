/*
 * Fills the engine with requests that cannot finish, because the backend holds back its replies,
 * and then checks that a health request still gets through. Were each waiting request to occupy a
 * worker thread, the health request would be stuck behind them.
 */
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <future>

#include "engine_process.hpp"
#include "fake_backend.hpp"
#include "http_exchange.hpp"

namespace {

using namespace std::chrono_literals;

// While the backend holds 200 manifestation requests, the engine still answers /health.
TEST(Liveness, HealthAnswersWhileRequestsWaitOnTheBackend) {
  // Declared before the engine and so destroyed after it; the engine has its backend for its whole
  // life.
  test_support::FakeBackend backend;
  backend.reply_with([](const auto&) { return test_support::BackendReply::hang(); });
  test_support::EngineProcess engine(
      {{"TOLVARA_API_BASE_URL", backend.base_url()}, {"FISCAL_INTERNAL_API_KEY", "k"}});

  constexpr int kWaiting = 200;
  const std::string body =
      R"({"companyId":1,"accessKey":"35200309091076000144550010001807401003642343",)"
      R"("tpEvento":"210210","nSeqEvento":1})";
  const std::string request =
      "POST /api/v1/manifestacao HTTP/1.1\r\nHost: x\r\n"
      "Content-Type: application/json\r\nX-Fiscal-Internal-Key: k\r\n"
      "Content-Length: " +
      std::to_string(body.size()) + "\r\n\r\n" + body;
  // Must outlive the sockets below, which refer to it.
  boost::asio::io_context io;
  std::vector<boost::asio::ip::tcp::socket> waiting;
  for (int i = 0; i < kWaiting; ++i) {
    waiting.emplace_back(io);
    waiting.back().connect({boost::asio::ip::make_address("127.0.0.1"), engine.port()});
    boost::asio::write(waiting.back(), boost::asio::buffer(request));
  }
  // Only when all 200 requests have arrived at the backend are they known to be waiting. Asking
  // for health earlier could succeed before the load is there.
  ASSERT_TRUE(backend.wait_for_requests(kWaiting, 30s)) << backend.requests().size();

  // Runs on its own thread so that the wait can be limited to five seconds; a direct call would
  // simply block if the engine were stuck.
  auto health = std::async(std::launch::async, [&] {
    return test_support::http_request(engine.port(), "GET", "/health").body();
  });
  ASSERT_EQ(health.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(health.get(), R"({"status":"ok"})");
  backend.release_hangs();
}

}  // namespace
