// The engine under load and faults: many idle connections, the largest uploads at once, clients
// that vanish in the middle of an exchange and a monitor backend that misbehaves. These check
// that every request ends as it should and "/health" keeps answering; how fast and how much
// memory is measured by bench/soak.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/engine_routes.hpp"
#include "engine/http_session.hpp"
#include "engine/http_types.hpp"
#include "engine/router.hpp"
#include "engine_process.hpp"
#include "fake_backend.hpp"
#include "http_exchange.hpp"
#include "in_process_server.hpp"
#include "largest_nfe.hpp"
#include "test_pki/files.hpp"

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using namespace std::chrono_literals;
using namespace std::string_literals;
using test_support::http_request;
using test_support::HttpResponse;
using tcp = asio::ip::tcp;

constexpr std::string_view kHealthBody = R"({"status":"ok"})";

// Thousands of sockets in this process and in the engine it starts.
void allow_many_descriptors() {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  limit.rlim_cur = limit.rlim_max;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  ASSERT_GE(limit.rlim_cur, 4096u) << "the hard descriptor limit is too low for this test";
}

tcp::socket connect_to(asio::io_context& io, unsigned short port) {
  tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), port});
  return socket;
}

std::string post_request(std::string_view path, std::size_t length, std::string_view headers = {}) {
  std::string request = "POST " + std::string(path) + " HTTP/1.1\r\nHost: x\r\n";
  request.append(headers).append("Content-Length: " + std::to_string(length) + "\r\n\r\n");
  return request;
}

// Asks for "/health" over and over on fresh connections until stopped; counts what came back
// other than the health body (an exception, another status or body).
class HealthPoller {
 public:
  explicit HealthPoller(unsigned short port)
      : thread_([this, port] {
          while (!stop_) {
            try {
              const HttpResponse r = http_request(port, "GET", "/health");
              if (r.result_int() == 200 && r.body() == kHealthBody)
                ++answered_;
              else
                ++wrong_;
            } catch (const std::exception&) {
              ++wrong_;
            }
            std::this_thread::sleep_for(20ms);
          }
        }) {}
  ~HealthPoller() { stop(); }

  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  int answered() const { return answered_; }
  int wrong() const { return wrong_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::atomic<int> wrong_{0};
  std::thread thread_;
};

std::string fixture(const std::string& name) {
  return fiscal::test::read_text(std::filesystem::path(DANFE_FIXTURES_DIR) / name);
}

TEST(Soak, IdleConnectionsAndTheLargestUploadsLeaveHealthAnswering) {
  allow_many_descriptors();
  test_support::EngineProcess engine;
  asio::io_context io;

  std::vector<tcp::socket> idle;
  const auto connecting_since = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000; ++i) idle.push_back(connect_to(io, engine.port()));
  const auto idle_since = std::chrono::steady_clock::now();
  EXPECT_EQ(http_request(engine.port(), "GET", "/health").body(), kHealthBody);

  const std::string document = test_support::largest_nfe_document(
      fixture("many-items-carrier-procNFe.xml"), engine::kBodyLimitBytes);
  ASSERT_GT(document.size(), engine::kBodyLimitBytes - 4096);
  HealthPoller health(engine.port());
  std::vector<std::future<HttpResponse>> uploads;
  for (int i = 0; i < 50; ++i)
    uploads.push_back(std::async(std::launch::async, [&] {
      return http_request(engine.port(), "POST", "/api/v1/danfe/pdf", document);
    }));
  for (auto& upload : uploads) {
    ASSERT_EQ(upload.wait_for(240s), std::future_status::ready);
    const HttpResponse reply = upload.get();
    EXPECT_EQ(reply.result_int(), 200) << reply.body().substr(0, 200);
    EXPECT_TRUE(reply.body().starts_with("%PDF-"));
  }
  health.stop();
  EXPECT_GT(health.answered(), 0);
  EXPECT_EQ(health.wrong(), 0);

  // The idle connections are still the engine's to close: well within the keep-alive bound one
  // of them still serves; on a machine slow enough to pass it by a margin, the engine has closed
  // it. Near the bound either is right, as long as a served request is served whole.
  const auto bound = engine::ConnectionTimeouts{}.idle;
  const auto now = std::chrono::steady_clock::now();
  const bool surely_open = now - connecting_since < bound - 5s;
  const bool surely_closed = now - idle_since > bound + 5s;
  boost::system::error_code ec;
  asio::write(idle.front(), asio::buffer("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"s), ec);
  boost::beast::flat_buffer buffer;
  HttpResponse reply;
  if (!ec) http::read(idle.front(), buffer, reply, ec);
  const bool closed = ec == http::error::end_of_stream || ec == asio::error::connection_reset ||
                      ec == asio::error::broken_pipe;
  if (surely_open) {
    EXPECT_FALSE(ec) << ec.message();
  }
  if (surely_closed) {
    EXPECT_TRUE(closed) << ec.message();
  }
  if (!ec)
    EXPECT_EQ(reply.body(), kHealthBody);
  else
    EXPECT_TRUE(closed) << ec.message();
  EXPECT_FALSE(engine.process().wait_for_exit(0ms).has_value());
}

// A thousand connections that never finish: half idle after a request, half dripping a header
// byte by byte. The keep-alive and header bounds close every one of them, while a newcomer is
// served throughout.
TEST(Soak, IdleAndSlowHeaderConnectionsAreClosedByTheirBounds) {
  allow_many_descriptors();
  engine::ConnectionTimeouts timeouts;
  timeouts.idle = 1s;
  timeouts.header = 1s;
  test_support::InProcessServer server(engine::build_router, {.loops = 2, .timeouts = timeouts});
  asio::io_context io;
  std::vector<tcp::socket> idle, slow;
  for (int i = 0; i < 500; ++i) {
    idle.push_back(connect_to(io, server.port()));
    asio::write(idle.back(), asio::buffer("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"s));
    boost::beast::flat_buffer buffer;
    HttpResponse reply;
    http::read(idle.back(), buffer, reply);
    ASSERT_TRUE(reply.keep_alive());
    slow.push_back(connect_to(io, server.port()));
    asio::write(slow.back(), asio::buffer("GET /health HTTP/1.1\r\n"s));
  }
  for (auto* group : {&idle, &slow})
    for (auto& socket : *group) socket.non_blocking(true);

  // Open until a read sees the end (or a reset); a slow writer sends one more byte each round.
  const auto still_open = [](tcp::socket& socket, bool drip) {
    boost::system::error_code ec;
    if (drip) asio::write(socket, asio::buffer("X"s), ec);
    char byte;
    socket.read_some(asio::buffer(&byte, 1), ec);
    return ec == asio::error::would_block;
  };
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  std::size_t open_idle = idle.size(), open_slow = slow.size();
  while ((open_idle || open_slow) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    open_idle =
        std::count_if(idle.begin(), idle.end(), [&](auto& s) { return still_open(s, false); });
    open_slow =
        std::count_if(slow.begin(), slow.end(), [&](auto& s) { return still_open(s, true); });
    EXPECT_EQ(http_request(server.port(), "GET", "/health").body(), kHealthBody);
  }
  EXPECT_EQ(open_idle, 0u);
  EXPECT_EQ(open_slow, 0u);
}

// Writers that drop the connection in the middle of a request, or before or while the reply
// is sent, from several threads at once; the engine keeps serving everyone else.
TEST(Faults, ClientsThatVanishMidRequestOrMidReplyLeaveTheEngineServing) {
  allow_many_descriptors();
  test_support::EngineProcess engine;
  const std::string document = fixture("mod55-nfe-3.xml");
  const std::string danfe = post_request("/api/v1/danfe/pdf", document.size()) + document;
  std::string pipelined;
  for (int i = 0; i < 200; ++i) pipelined += "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";

  // Each way of leaving: what is written before the socket is dropped, and whether a byte of
  // the reply is awaited first.
  struct Leaving {
    std::string written;
    bool after_first_reply_byte;
  };
  const std::vector<Leaving> ways = {
      {"GET /health HTTP/1.1\r\nHo", false},
      {post_request("/api/v1/danfe/pdf", 1 << 20) + std::string(64 * 1024, 'x'), false},
      {post_request("/api/v1/manifestacao", 4096, "Content-Type: application/json\r\n") + "{\"c",
       false},
      {danfe, false},
      {danfe, true},
      {pipelined, true},
  };

  HealthPoller health(engine.port());
  std::vector<std::thread> clients;
  std::atomic<int> left{0};
  for (int t = 0; t < 8; ++t)
    clients.emplace_back([&, t] {
      asio::io_context io;
      for (int i = 0; i < 60; ++i) {
        const Leaving& way = ways[(t + i) % ways.size()];
        boost::system::error_code ec;
        tcp::socket socket(io);
        socket.connect({asio::ip::make_address("127.0.0.1"), engine.port()}, ec);
        if (ec) continue;
        asio::write(socket, asio::buffer(way.written), ec);
        if (way.after_first_reply_byte) {
          char byte;
          asio::read(socket, asio::buffer(&byte, 1), ec);
        }
        // A reset rather than an orderly close: the engine's next write fails at once.
        socket.set_option(asio::socket_base::linger(true, 0), ec);
        socket.close(ec);
        ++left;
      }
    });
  for (auto& client : clients) client.join();
  health.stop();

  EXPECT_EQ(left.load(), 8 * 60);
  EXPECT_EQ(health.wrong(), 0);
  EXPECT_FALSE(engine.process().wait_for_exit(0ms).has_value());
  EXPECT_EQ(http_request(engine.port(), "GET", "/health").body(), kHealthBody);
  const HttpResponse pdf = http_request(engine.port(), "POST", "/api/v1/danfe/pdf", document);
  EXPECT_EQ(pdf.result_int(), 200);
  EXPECT_TRUE(pdf.body().starts_with("%PDF-"));
}

// While manifestation requests arrive, the company list hangs, resets or arrives as garbage in
// turn. Every request ends with the refusal its fault calls for; the hung ones as soon as the
// backend lets go (and otherwise at the client's own bound), and "/health" answers throughout.
TEST(Faults, BackendThatHangsResetsOrAnswersGarbage) {
  test_support::FakeBackend backend;
  std::atomic<int> next{0};
  std::atomic<int> hangs{0};
  std::atomic<bool> released{false};
  backend.reply_with([&](const test_support::BackendRequest&) {
    // A released request that the client tries again is not held a second time.
    switch (released ? 1 : next++ % 3) {
      case 0:
        ++hangs;
        return test_support::BackendReply::hang();
      case 1:
        return test_support::BackendReply::reset();
      default:
        return test_support::BackendReply::json(200, "<html>not json</html>");
    }
  });
  test_support::EngineProcess engine(
      {{"TOLVARA_API_BASE_URL", backend.base_url()}, {"FISCAL_INTERNAL_API_KEY", "k"}});
  const std::string body =
      R"({"companyId":1,"accessKey":"35200309091076000144550010001807401003642343",)"
      R"("tpEvento":"210210","nSeqEvento":1})";
  const std::string headers = "Content-Type: application/json\r\nX-Fiscal-Internal-Key: k\r\n";

  constexpr int kRequests = 90;
  HealthPoller health(engine.port());
  std::vector<std::future<HttpResponse>> replies;
  for (int i = 0; i < kRequests; ++i)
    replies.push_back(std::async(std::launch::async, [&] {
      return http_request(engine.port(), "POST", "/api/v1/manifestacao", body, headers);
    }));
  ASSERT_TRUE(backend.wait_for_requests(kRequests, 60s)) << backend.requests().size();

  // A request ends hung exactly when the last answer it got was a hang (the client may try a
  // reset pooled connection again); all the others are answered while those still wait.
  const auto ready = [&] {
    int count = 0;
    for (auto& reply : replies)
      if (reply.valid() && reply.wait_for(0s) == std::future_status::ready) ++count;
    return count;
  };
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (ready() < kRequests - hangs && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(50ms);
  ASSERT_EQ(ready(), kRequests - hangs);
  EXPECT_EQ(http_request(engine.port(), "GET", "/health").body(), kHealthBody);

  std::map<std::string, int> errors;
  const auto count_reply = [&](std::future<HttpResponse>& reply) {
    const HttpResponse r = reply.get();
    ASSERT_EQ(r.result_int(), 200);
    const auto json = nlohmann::json::parse(r.body());
    EXPECT_EQ(json["ok"], false);
    EXPECT_EQ(json["cStat"], "999");
    ++errors[json["error"].get<std::string>()];
  };
  std::vector<std::future<HttpResponse>*> hung;
  for (auto& reply : replies)
    if (reply.wait_for(0s) == std::future_status::ready)
      count_reply(reply);
    else
      hung.push_back(&reply);
  EXPECT_GT(errors["integration_api_unreachable"], 0);
  EXPECT_GT(errors["integration_api_json"], 0);
  EXPECT_EQ(errors["integration_api_unreachable"] + errors["integration_api_json"],
            kRequests - hangs);

  released = true;
  backend.release_hangs();
  for (auto* reply : hung) {
    ASSERT_EQ(reply->wait_for(30s), std::future_status::ready);
    count_reply(*reply);
  }
  EXPECT_EQ(errors["integration_api_unreachable"] + errors["integration_api_json"] +
                errors["integration_api_body"],
            kRequests);
  health.stop();
  EXPECT_EQ(health.wrong(), 0);
  EXPECT_GT(health.answered(), 0);
}

}  // namespace
