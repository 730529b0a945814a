/*
 * Starts the real engine binary as a child process with chosen environment variables and checks
 * its output, exit code and HTTP answers. Failure cases wait for the process to exit before
 * reading its output; serving cases wait for the "Motor fiscal" line first, since the engine keeps
 * running. Where the automatic cycle is active, its lines are filtered out before an exact
 * comparison, because their position is not fixed.
 */
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include "engine_process.hpp"
#include "http_exchange.hpp"

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using test_support::ChildProcess;
using test_support::engine_binary;

constexpr const char* kBadAddressLine =
    "FISCAL_DOCUMENTS_ENGINE_ADDR invalido: invalid socket address syntax\n";
constexpr const char* kDisabledLine =
    "Auto NFe: desabilitado por FISCAL_DOCUMENTS_AUTO_DISABLED.\n";

// The start-up lines alone: the running cycle's first line may come before or after them.
std::string without_cycle_lines(const std::string& output) {
  std::string kept;
  for (std::size_t start = 0; start < output.size();) {
    std::size_t end = output.find('\n', start);
    // Makes `end` one past the newline, so a kept line keeps its line break; a last line without
    // one runs to the end of the output.
    end = end == std::string::npos ? output.size() : end + 1;
    // The prefix is exactly 10 characters long, trailing space included; the count and the literal
    // must change together.
    if (output.compare(start, 10, "Auto NFe: ") != 0) kept.append(output, start, end - start);
    start = end;
  }
  return kept;
}

TEST(Startup, BadAddressesEndWithTheLineAndExitCodeOne) {
  // An empty first variable is still an address and fails, even with a valid second one beside it.
  // The other cases show that a host name, a leading space and a missing port are refused too.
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
  ASSERT_TRUE(engine.wait_for_output("Motor fiscal", 10s)) << engine.output();
  // The cycle line may come after the "Motor fiscal" line, so it needs its own wait.
  ASSERT_TRUE(engine.wait_for_output(
      "Auto NFe: ativo. Intervalo 60 min; primeira tentativa em 15s.\n", 10s))
      << engine.output();
  EXPECT_EQ(without_cycle_lines(engine.output()),
            "Tolvara API base: http://127.0.0.1:5038\n"
            "Motor fiscal Tolvara http://127.0.0.1:5010 - /health, /api/v1/meta\n");
  // No address is set here, so port 5010 must be free on the machine that runs the test.
  EXPECT_EQ(test_support::http_request(5010, "GET", "/health").body(), R"({"status":"ok"})");
}

TEST(Startup, Ipv6AddressIsShownInBrackets) {
  const auto port = std::to_string(test_support::free_loopback_port());
  // The base URL is given with a final slash, and the line expected below shows it without one.
  ChildProcess engine(engine_binary(), {{"FISCAL_DOCUMENTS_ENGINE_ADDR", "[::1]:" + port},
                                        {"TOLVARA_API_BASE_URL", "http://backend:1/"}});
  ASSERT_TRUE(engine.wait_for_output("Motor fiscal", 10s)) << engine.output();
  EXPECT_EQ(without_cycle_lines(engine.output()),
            "Tolvara API base: http://backend:1/\n"
            "Motor fiscal Tolvara http://[::1]:" +
                port + " - /health, /api/v1/meta\n");

  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  socket.connect(
      {boost::asio::ip::make_address("::1"), static_cast<unsigned short>(std::stoi(port))});
  // The `s` suffix makes a std::string, whose buffer ends at the last character; a plain literal
  // would also send its terminating NUL.
  boost::asio::write(socket, boost::asio::buffer("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"s));
  boost::beast::flat_buffer buffer;
  boost::beast::http::response<boost::beast::http::string_body> response;
  boost::beast::http::read(socket, buffer, response);
  EXPECT_EQ(response.body(), R"({"status":"ok"})");
}

TEST(Startup, AddressNotValidUtf8CountsAsUnset) {
  const auto port = std::to_string(test_support::free_loopback_port());
  // The byte FF never occurs in UTF-8. Unlike an empty value, it lets the second variable supply
  // the address.
  ChildProcess engine(engine_binary(), {{"FISCAL_DOCUMENTS_ENGINE_ADDR", "\xFF"},
                                        {"REMOTE_ENGINE_NFE_ADDR", "127.0.0.1:" + port}});
  ASSERT_TRUE(engine.wait_for_output("Motor fiscal Tolvara http://127.0.0.1:" + port, 10s))
      << engine.output();
}

TEST(Startup, PortInUseFailsAfterTheBaseLine) {
  boost::asio::io_context io;
  // Port 0 lets the system pick a free port. The acceptor must outlive both child processes, or
  // the port would no longer be taken.
  boost::asio::ip::tcp::acceptor holder(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  const auto port = std::to_string(holder.local_endpoint().port());
  // The base URL line comes before the attempt to listen, so it appears even when that fails. 98
  // is the Linux number for an address in use.
  const std::string lines =
      "Tolvara API base: http://127.0.0.1:5038\n"
      "nao foi possivel escutar em 127.0.0.1:" +
      port + ": Address already in use (os error 98)\n";

  ChildProcess running(engine_binary(), {{"FISCAL_DOCUMENTS_ENGINE_ADDR", "127.0.0.1:" + port}});
  EXPECT_EQ(running.wait_for_exit(10s), 1);
  EXPECT_EQ(without_cycle_lines(running.output()), lines);

  // " Sim " shows that the switch is accepted with surrounding spaces and a capital letter.
  ChildProcess disabled(engine_binary(), {{"FISCAL_DOCUMENTS_ENGINE_ADDR", "127.0.0.1:" + port},
                                          {"FISCAL_DOCUMENTS_AUTO_DISABLED", " Sim "}});
  EXPECT_EQ(disabled.wait_for_exit(10s), 1);
  // With the cycle disabled the output is compared unfiltered, which also fixes the disabled line
  // as the first one.
  EXPECT_EQ(disabled.output(), kDisabledLine + lines);
}

TEST(Startup, DisabledCycleLineComesFirst) {
  const auto port = std::to_string(test_support::free_loopback_port());
  // A start delay is set as well, yet no line other than the disabled one may come from the cycle.
  ChildProcess engine(engine_binary(), {{"FISCAL_DOCUMENTS_ENGINE_ADDR", "127.0.0.1:" + port},
                                        {"FISCAL_DOCUMENTS_AUTO_DISABLED", "1"},
                                        {"FISCAL_DOCUMENTS_AUTO_START_DELAY_SECONDS", "1"}});
  ASSERT_TRUE(engine.wait_for_output("Motor fiscal", 10s)) << engine.output();
  EXPECT_EQ(engine.output(), kDisabledLine +
                                 std::string("Tolvara API base: http://127.0.0.1:5038\n"
                                             "Motor fiscal Tolvara http://127.0.0.1:") +
                                 port + " - /health, /api/v1/meta\n");
}

}  // namespace
