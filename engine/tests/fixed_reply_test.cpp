#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "engine/engine_routes.hpp"
#include "engine/router.hpp"
#include "in_process_server.hpp"

namespace engine {
namespace {

// The reply of "/health" byte for byte, as the engine wrote it before any of it was kept.
std::string health_reply(std::string_view version) {
  // Appended, not added: g++ 12 warns of a copy out of bounds in `string + literal` here.
  std::string reply(version);
  reply +=
      " 200 OK\r\nContent-Type: application/json\r\nAccess-Control-Allow-Origin: *\r\n"
      "Vary: Origin, Access-Control-Request-Method, Access-Control-Request-Headers\r\n"
      "Content-Length: 15\r\n\r\n{\"status\":\"ok\"}";
  return reply;
}

TEST(FixedReply, OnlyAKeepAliveHttp11GetOfTheFixedRoute) {
  const auto runtime = Runtime::create({.io_loops = 1, .workers = 1}).value();
  const auto router = build_router(build_app_state(
      std::make_shared<MapEnvironment>(), runtime->workers(), runtime->transfers().value()));
  const auto header = [](http::verb method, std::string target, unsigned version,
                         bool close = false) {
    Request h{method, target, version};
    if (close) h.set(http::field::connection, "close");
    return h;
  };
  const std::string* kept = router->fixed_reply(header(http::verb::get, "/health", 11));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(*kept, health_reply("HTTP/1.1"));
  EXPECT_EQ(router->fixed_reply(header(http::verb::get, "/health?probe=1", 11)), kept);

  EXPECT_EQ(router->fixed_reply(header(http::verb::head, "/health", 11)), nullptr);
  EXPECT_EQ(router->fixed_reply(header(http::verb::post, "/health", 11)), nullptr);
  EXPECT_EQ(router->fixed_reply(header(http::verb::get, "/health", 10)), nullptr);
  EXPECT_EQ(router->fixed_reply(header(http::verb::get, "/health", 11, true)), nullptr);
  EXPECT_EQ(router->fixed_reply(header(http::verb::get, "/health/", 11)), nullptr);
  EXPECT_EQ(router->fixed_reply(header(http::verb::get, "/api/v1/meta", 11)), nullptr);
}

// On the wire: the kept reply, the built one and the closing one follow each other unchanged.
TEST(FixedReply, PipelinedRequestsGetTheSameBytesAsBefore) {
  test_support::InProcessServer server(build_router);
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), server.port()});
  asio::write(socket, asio::buffer(std::string("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"
                                               "GET /health?x=1 HTTP/1.1\r\nHost: x\r\n\r\n"
                                               "GET /health HTTP/1.0\r\n\r\n")));
  std::string received;
  boost::system::error_code ec;
  asio::read(socket, asio::dynamic_buffer(received), ec);
  EXPECT_EQ(ec, asio::error::eof);
  EXPECT_EQ(received,
            health_reply("HTTP/1.1") + health_reply("HTTP/1.1") + health_reply("HTTP/1.0"));
}

}  // namespace
}  // namespace engine
