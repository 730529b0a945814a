#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <new>
#include <stdexcept>
#include <thread>

#include "engine/cpu_work.hpp"
#include "engine/engine_routes.hpp"
#include "engine/router.hpp"
#include "in_process_server.hpp"

namespace {

using namespace engine;

asio::awaitable<Response> throws_inside(const AppState&, Request) {
  throw std::runtime_error("boom");
  co_return empty_response(http::status::ok);
}

// Throws before any coroutine exists.
Handler throws_at_call() {
  return [](const AppState&, Request) -> asio::awaitable<Response> {
    throw std::logic_error("no coroutine");
  };
}

// Which thread the handler ran on before and after its work failed on the worker pool.
struct Resumption {
  std::thread::id before;
  std::thread::id after;
};

// Work on the worker pool that fails the way a large document can; the failure is seen where
// the handler resumes, then left to the router.
Handler throws_on_workers(Resumption& seen) {
  return [&seen](const AppState& state, Request) -> asio::awaitable<Response> {
    seen.before = std::this_thread::get_id();
    try {
      co_await run_on_workers(*state.workers, []() -> int { throw std::bad_alloc(); });
    } catch (...) {
      seen.after = std::this_thread::get_id();
      throw;
    }
    co_return empty_response(http::status::ok);
  };
}

asio::awaitable<Response> answers(const AppState&, Request) {
  co_return text_response(http::status::ok, "served");
}

class ConnectionFaults : public ::testing::Test {
 protected:
  ConnectionFaults()
      : server_(
            [this](AppState state) {
              return make_router(
                  std::move(state),
                  std::vector<Route>{
                      {http::verb::get, "/throws", BodyKind::None, throws_inside},
                      {http::verb::get, "/throws-at-call", BodyKind::None, throws_at_call()},
                      {http::verb::get, "/throws-on-workers", BodyKind::None,
                       throws_on_workers(resumed_)},
                      {http::verb::get, "/ok", BodyKind::None, answers}});
            },
            // One loop, so that "the connection's loop" is one thread to compare.
            {.loops = 1}) {}

  asio::ip::tcp::socket connect() {
    asio::ip::tcp::socket socket(io_);
    socket.connect({asio::ip::make_address("127.0.0.1"), server_.port()});
    return socket;
  }

  asio::io_context io_;
  Resumption resumed_;
  test_support::InProcessServer server_;
};

TEST_F(ConnectionFaults, ThrowingHandlerGets500OneLogLineAndTheConnectionGoesOn) {
  struct Case {
    std::string target;
    std::string line;
  };
  const Case cases[] = {
      {"/throws", "falha ao atender GET /throws: boom\n"},
      {"/throws-at-call?x=1", "falha ao atender GET /throws-at-call: no coroutine\n"},
      {"/throws-on-workers", "falha ao atender GET /throws-on-workers: std::bad_alloc\n"},
  };
  for (const auto& c : cases) {
    auto socket = connect();
    const std::string get = "GET " + c.target + " HTTP/1.1\r\nHost: x\r\n\r\n";
    testing::internal::CaptureStderr();
    asio::write(socket, asio::buffer(get + "GET /ok HTTP/1.1\r\nHost: x\r\n\r\n"));
    boost::beast::flat_buffer buffer;
    Response failed;
    http::read(socket, buffer, failed);
    Response next;
    http::read(socket, buffer, next);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << c.target;

    EXPECT_EQ(failed.result_int(), 500u) << c.target;
    EXPECT_EQ(failed.body(), "");
    EXPECT_EQ(failed["Access-Control-Allow-Origin"], "*");
    EXPECT_TRUE(failed.keep_alive());
    EXPECT_EQ(next.result_int(), 200u) << c.target;
    EXPECT_EQ(next.body(), "served");
  }
  // The failed work hands its failure back on the connection's own loop, not on the worker
  // that ran it: the router's catch and the connection's deadline must not race its timer.
  EXPECT_NE(resumed_.before, std::thread::id());
  EXPECT_EQ(resumed_.after, resumed_.before);
}

// A request the parser refuses is answered, then the connection is closed after reading and
// dropping what the client still sends, so the client sees the answer and an orderly end
// instead of a reset.
TEST_F(ConnectionFaults, MalformedRequestsAreAnsweredThenClosedAfterALinger) {
  struct Case {
    std::string name;
    std::string request;
    unsigned status;
  };
  const Case cases[] = {
      {"malformed request line", "NOT AN HTTP REQUEST\r\n\r\n", 400},
      {"header over the limit",
       "GET /ok HTTP/1.1\r\nX-Big: " + std::string(20'000, 'a') + "\r\n\r\n", 431},
  };
  const std::string more_bytes(256 * 1024, 'z');
  for (const auto& c : cases) {
    auto socket = connect();
    asio::write(socket, asio::buffer(c.request + more_bytes));
    boost::beast::flat_buffer buffer;
    Response response;
    http::read(socket, buffer, response);
    EXPECT_EQ(response.result_int(), c.status) << c.name;
    EXPECT_EQ(response.body(), "") << c.name;
    EXPECT_FALSE(response.keep_alive()) << c.name;

    boost::system::error_code ec;
    char byte;
    while (!ec) socket.read_some(asio::buffer(&byte, 1), ec);
    EXPECT_EQ(ec, asio::error::eof) << c.name << ": " << ec.message();
  }
}

}  // namespace
