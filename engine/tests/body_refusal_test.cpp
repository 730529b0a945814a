/*
 * Sends raw HTTP requests to a server inside the test process and checks how request bodies are
 * accepted or refused, and when slow connections are dropped. The first part uses a small router
 * with a JSON route and a raw-bytes route, and goes through the content type, the size limit, the
 * JSON syntax and the JSON shape, each with its own status. The second part uses the engine's real
 * router with short timeouts and waits for the server to close. Requests are written by hand so
 * that malformed or incomplete ones can be sent too.
 */
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>

#include "engine/engine_routes.hpp"
#include "engine/json_route.hpp"
#include "engine/manifestacao_body.hpp"
#include "engine/router.hpp"
#include "http_exchange.hpp"
#include "in_process_server.hpp"

namespace {

using namespace engine;
using test_support::exchange_raw;

// Echoes a decoded field, so "accepted 7" proves that the body was parsed and reached the handler.
asio::awaitable<Response> accept_manifestacao(const AppState&, ManifestacaoBody body, Request) {
  co_return text_response(http::status::ok, "accepted " + std::to_string(body.company_id));
}

// Answers with the size received, which shows that a body arrived complete without sending it
// back.
asio::awaitable<Response> count_bytes(const AppState&, Request request) {
  co_return text_response(http::status::ok, std::to_string(request.body().size()));
}

// Every test gets a server of its own, so counters and connections do not carry over from one to
// the next.
class BodyRefusalTest : public ::testing::Test {
 protected:
  BodyRefusalTest()
      : server_([](AppState state) {
          return make_router(
              std::move(state),
              std::vector<Route>{
                  {http::verb::post, "/json", BodyKind::Json,
                   json_route<ManifestacaoBody>(decode_manifestacao_body, accept_manifestacao)},
                  {http::verb::post, "/bytes", BodyKind::Bytes, count_bytes},
              });
        }) {}

  test_support::HttpResponse post(const std::string& target, const std::string& body,
                                  const std::string& content_type = "application/json") {
    std::string headers = "POST " + target + " HTTP/1.1\r\nHost: x\r\n";
    // An empty content type leaves the header out altogether, which is the case of a request
    // without one.
    if (!content_type.empty()) headers += "Content-Type: " + content_type + "\r\n";
    return exchange_raw(server_.port(), headers + "Content-Length: " + std::to_string(body.size()) +
                                            "\r\n\r\n" + body);
  }

  // Sends the body without announcing its length, so the server can find out that it is too large
  // only while reading it.
  test_support::HttpResponse post_chunked(const std::string& target, const std::string& body) {
    std::string raw = "POST " + target +
                      " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                      "Transfer-Encoding: chunked\r\n\r\n";
    // Chunks of 1 MiB; a body of 2.5 MiB goes out as chunks with the sizes 100000, 100000 and
    // 80000 in hexadecimal.
    constexpr std::size_t kChunk = 1 << 20;
    for (std::size_t at = 0; at < body.size(); at += kChunk) {
      const std::string piece = body.substr(at, kChunk);
      // Room for the longest case: 16 hexadecimal digits, CR, LF and the closing zero make 19.
      char size[20];
      std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
      raw += size + piece + "\r\n";
    }
    // The chunk of size zero marks the end of the body.
    raw += "0\r\n\r\n";
    return exchange_raw(server_.port(), raw);
  }

  test_support::InProcessServer server_;
};

const std::string kValid = R"({"companyId":7,"accessKey":"k","tpEvento":"210210","nSeqEvento":1})";

// A valid body padded with an ignored key to exactly `size` bytes.
std::string body_of_size(std::size_t size) {
  // The two bytes subtracted below are the closing quote and brace. The fixed part is 73 bytes, so
  // a size of 100 gets 25 x's. `size` must be at least 75, or the unsigned subtraction wraps.
  const std::string head =
      R"({"companyId":7,"accessKey":"k","tpEvento":"210210","nSeqEvento":1,"pad":")";
  return head + std::string(size - head.size() - 2, 'x') + "\"}";
}

TEST_F(BodyRefusalTest, ContentTypes) {
  struct Case {
    std::string content_type;
    bool accepted;
  };
  // Case and parameters do not matter, and a "+json" suffix counts as JSON if something stands
  // before the plus. "application/jsonx" shows that a matching start is not enough.
  const Case cases[] = {
      {"application/json", true},
      {"Application/JSON; charset=utf-8", true},
      {"application/problem+json", true},
      {"application/json ; charset=UTF-8", true},
      {"", false},
      {"text/plain", false},
      {"application/jsonx", false},
      {"application/+json", false},
      {"text/json", false},
  };
  for (const auto& c : cases) {
    const auto response = post("/json", kValid, c.content_type);
    if (c.accepted) {
      EXPECT_EQ(response.result_int(), 200u) << c.content_type;
      EXPECT_EQ(response.body(), "accepted 7");
    } else {
      EXPECT_EQ(response.result_int(), 415u) << c.content_type;
      EXPECT_EQ(response.body(), "Expected request with `Content-Type: application/json`");
      EXPECT_EQ(response[http::field::content_type], "text/plain; charset=utf-8");
    }
  }
  // The raw-bytes route takes any content type.
  EXPECT_EQ(post("/bytes", "abc", "text/plain").body(), "3");
}

// The limit is inclusive: a body of exactly kBodyLimitBytes passes and one more byte is refused,
// on both routes and whether the length is announced or found while reading.
TEST_F(BodyRefusalTest, SizeBoundaryWithLengthAndChunked) {
  const std::string at_limit = body_of_size(kBodyLimitBytes);
  const std::string over_limit = body_of_size(kBodyLimitBytes + 1);
  const std::string too_large = "Failed to buffer the request body: length limit exceeded";

  EXPECT_EQ(post("/json", at_limit).body(), "accepted 7");
  EXPECT_EQ(post_chunked("/json", at_limit).body(), "accepted 7");
  EXPECT_EQ(post("/bytes", at_limit).body(), std::to_string(kBodyLimitBytes));
  for (const auto& response :
       {post("/json", over_limit), post_chunked("/json", over_limit), post("/bytes", over_limit)}) {
    EXPECT_EQ(response.result_int(), 413u);
    EXPECT_EQ(response.body(), too_large);
    // The server does not offer the connection for another request after such a refusal.
    EXPECT_FALSE(response.keep_alive());
  }
  // The content type is looked at before the size.
  EXPECT_EQ(post("/json", over_limit, "text/plain").result_int(), 415u);
}

// Text that is not JSON gives 400; well-formed JSON that does not fit the expected type gives 422.
TEST_F(BodyRefusalTest, SyntaxIs400AndShapeIs422) {
  struct Case {
    std::string body;
    unsigned status;
  };
  // Completes an object with valid other fields, so that companyId is the only thing wrong in the
  // cases that use it.
  const std::string tail = R"(,"accessKey":"k","tpEvento":"210210","nSeqEvento":1})";
  // The 400 cases are an empty body, a byte order mark, text after the end, nesting 200 deep and a
  // broken UTF-8 sequence (C3 needs a continuation byte, and 28 is not one). The 422 cases include
  // a repeated key, a number given as a string, a fraction, and 2147483648, one more than a signed
  // 32-bit integer holds.
  const Case cases[] = {
      {"", 400},
      {"\xEF\xBB\xBF" + kValid, 400},
      {kValid + "x", 400},
      {R"({"a":)" + std::string(200, '[') + std::string(200, ']') + "}", 400},
      {R"({"companyId":"x)"
       "\xC3\x28"
       R"("})",
       400},
      {R"({"companyId":1,"companyId":1)" + tail, 422},
      {R"({"companyId":"12")" + tail, 422},
      {R"({"companyId":12.5)" + tail, 422},
      {R"({"companyId":2147483648)" + tail, 422},
      {"12", 422},
  };
  for (const auto& c : cases) {
    const auto response = post("/json", c.body);
    EXPECT_EQ(response.result_int(), c.status) << c.body.substr(0, 60);
    const std::string prefix = c.status == 400
                                   ? "Failed to parse the request body as JSON: "
                                   : "Failed to deserialize the JSON body into the target type: ";
    EXPECT_TRUE(response.body().starts_with(prefix)) << response.body();
    // Both kinds of message give the position in the body.
    EXPECT_NE(response.body().find(" at line "), std::string::npos) << response.body();
    EXPECT_EQ(response[http::field::content_type], "text/plain; charset=utf-8");
  }
}

TEST_F(BodyRefusalTest, RefusalsAreCountedLikeAnyReply) {
  // Compared as a difference, so the test does not depend on the counter starting at zero.
  const auto before = server_.state().requests_total->load();
  post("/json", kValid, "text/plain");
  post("/json", "{");
  post("/json", kValid);
  EXPECT_EQ(server_.state().requests_total->load() - before, 3u);
}

TEST_F(BodyRefusalTest, ExpectContinueIsAnsweredBeforeTheBodyIsSent) {
  // Uses a socket of its own because the body may be sent only after the interim answer has been
  // read.
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), server_.port()});
  const std::string header =
      "POST /json HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
      "Expect: 100-continue\r\nContent-Length: " +
      std::to_string(kValid.size()) + "\r\n\r\n";
  asio::write(socket, asio::buffer(header));
  std::string interim;
  // May read beyond the blank line, so `interim` can already hold the first bytes of the final
  // answer.
  asio::read_until(socket, asio::dynamic_buffer(interim), "\r\n\r\n");
  EXPECT_TRUE(interim.starts_with("HTTP/1.1 100 Continue\r\n")) << interim;
  asio::write(socket, asio::buffer(kValid));
  boost::beast::flat_buffer buffer;
  // Hands over everything read so far and then drops the interim header, including its four
  // closing bytes. Any bytes of the final answer stay in the buffer, where the parser needs them.
  buffer.commit(asio::buffer_copy(buffer.prepare(interim.size()), asio::buffer(interim)));
  buffer.consume(interim.find("\r\n\r\n") + 4);
  test_support::HttpResponse response;
  http::read(socket, buffer, response);
  EXPECT_EQ(response.body(), "accepted 7");

  // Refused by its header: the final answer comes at once and no 100 is sent.
  const auto refused = exchange_raw(server_.port(),
                                    "POST /json HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
                                    "Expect: 100-continue\r\nContent-Length: 10\r\n\r\n");
  // The ten announced bytes were never sent, so this answer cannot have waited for them.
  EXPECT_EQ(refused.result_int(), 415u);
}

// "zz" is not a hexadecimal chunk size, so reading the body fails before there is any JSON to
// parse.
TEST_F(BodyRefusalTest, BrokenChunkedBodyIs400) {
  const auto response =
      exchange_raw(server_.port(),
                   "POST /json HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                   "Transfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n");
  EXPECT_EQ(response.result_int(), 400u);
  EXPECT_TRUE(response.body().starts_with("Failed to buffer the request body: "))
      << response.body();
}

}  // namespace

namespace {

// Reads until the server closes the connection; true if it did so within `limit`.
bool closed_by_server_within(asio::ip::tcp::socket& socket, std::chrono::milliseconds limit) {
  // Replies are read and discarded byte by byte until an error or the end of the stream. The time
  // is compared only after that, so a connection held for 60 s is reported after 60 s, not at the
  // limit.
  const auto started = std::chrono::steady_clock::now();
  char byte;
  boost::system::error_code ec;
  while (!ec) socket.read_some(asio::buffer(&byte, 1), ec);
  return std::chrono::steady_clock::now() - started < limit;
}

// The connection's one deadline moves with each phase: later (idle, then a header bound that
// ends after it) and earlier (a short header bound after a long idle one), and a connection
// whose "/health" was answered goes back to the idle bound.
TEST(ConnectionTimeouts, SlowOrIdleClientsAreDropped) {
  using std::chrono::milliseconds;
  struct Case {
    milliseconds idle, header;
    std::string sent;
  };
  const std::string served = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
  // The bound that should act is 300 ms. Where the other is 60 s, a server applying the wrong one
  // misses the 5 s allowed below. In turn: nothing sent, a header left unfinished, the same after
  // a long idle bound, idle after an answer, and an unfinished second header after an answer.
  const Case cases[] = {
      {milliseconds(300), milliseconds(300), ""},
      {milliseconds(300), milliseconds(300), "GET /health HTTP/1.1\r\nHost:"},
      {milliseconds(60'000), milliseconds(300), "GET /health HTTP/1.1\r\nHost:"},
      {milliseconds(300), milliseconds(60'000), served},
      {milliseconds(60'000), milliseconds(300), served + "GET /health HTTP/1.1\r\nHost:"},
  };
  asio::io_context io;
  for (const Case& c : cases) {
    ConnectionTimeouts timeouts;
    timeouts.idle = c.idle;
    timeouts.header = c.header;
    // A new server for each case, since the timeouts are given to it when it is built.
    test_support::InProcessServer server(build_router, {.loops = 1, .timeouts = timeouts});
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), server.port()});
    // For the first case this writes nothing, so the connection stays idle from the start.
    asio::write(socket, asio::buffer(c.sent));
    EXPECT_TRUE(closed_by_server_within(socket, std::chrono::seconds(5))) << c.sent;
  }
}

}  // namespace
