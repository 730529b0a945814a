#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>

#include "engine_process.hpp"
#include "http_exchange.hpp"

namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::engine_binary;

constexpr const char* kBadAddressLine =
    "FISCAL_DOCUMENTS_ENGINE_ADDR invalido: invalid socket address syntax\n";

TEST(Startup, BadAddressesEndWithTheLineAndExitCodeOne) {
  const std::map<std::string, std::string> cases[] = {
      {{"FISCAL_DOCUMENTS_ENGINE_ADDR", ""}, {"REMOTE_ENGINE_NFE_ADDR", "127.0.0.1:5010"}},
      {{"REMOTE_ENGINE_NFE_ADDR", "localhost:5010"}},
      {{"FISCAL_DOCUMENTS_ENGINE_ADDR", " 127.0.0.1:5010"}},
      {{"FISCAL_DOCUMENTS_ENGINE_ADDR", "127.0.0.1"}},
  };
  for (const auto& env : cases) {
    ChildProcess engine(engine_binary(), env);
    EXPECT_EQ(engine.wait_for_exit(10s), 1);
    EXPECT_EQ(engine.output(), kBadAddressLine);  // nothing is written before it
  }
}

TEST(Startup, DefaultAddressServesHealth) {
  ChildProcess engine(engine_binary(), {});
  ASSERT_TRUE(engine.wait_for_output("\n", 10s));
  ASSERT_TRUE(engine.wait_for_output("Motor fiscal", 10s)) << engine.output();
  EXPECT_EQ(engine.output(),
            "Tolvara API base: http://127.0.0.1:5038\n"
            "Motor fiscal Tolvara http://127.0.0.1:5010 - /health, /api/v1/meta\n");
  EXPECT_EQ(test_support::http_request(5010, "GET", "/health").body(), R"({"status":"ok"})");
}

TEST(Startup, Ipv6AddressIsShownInBrackets) {
  const auto port = std::to_string(test_support::free_loopback_port());
  ChildProcess engine(engine_binary(), {{"FISCAL_DOCUMENTS_ENGINE_ADDR", "[::1]:" + port},
                                        {"TOLVARA_API_BASE_URL", "http://backend:1/"}});
  ASSERT_TRUE(engine.wait_for_output("Motor fiscal", 10s)) << engine.output();
  EXPECT_EQ(engine.output(),
            "Tolvara API base: http://backend:1/\n"
            "Motor fiscal Tolvara http://[::1]:" +
                port + " - /health, /api/v1/meta\n");

  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  socket.connect(
      {boost::asio::ip::make_address("::1"), static_cast<unsigned short>(std::stoi(port))});
  EXPECT_TRUE(socket.is_open());
}

TEST(Startup, AddressNotValidUtf8CountsAsUnset) {
  const auto port = std::to_string(test_support::free_loopback_port());
  ChildProcess engine(engine_binary(), {{"FISCAL_DOCUMENTS_ENGINE_ADDR", "\xFF"},
                                        {"REMOTE_ENGINE_NFE_ADDR", "127.0.0.1:" + port}});
  ASSERT_TRUE(engine.wait_for_output("Motor fiscal Tolvara http://127.0.0.1:" + port, 10s))
      << engine.output();
}

TEST(Startup, PortInUseFailsAfterTheBaseLine) {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor holder(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  const auto port = std::to_string(holder.local_endpoint().port());

  ChildProcess engine(engine_binary(), {{"FISCAL_DOCUMENTS_ENGINE_ADDR", "127.0.0.1:" + port}});
  EXPECT_EQ(engine.wait_for_exit(10s), 1);
  EXPECT_EQ(engine.output(),
            "Tolvara API base: http://127.0.0.1:5038\n"
            "nao foi possivel escutar em 127.0.0.1:" +
                port + ": Address already in use (os error 98)\n");
}

}  // namespace
