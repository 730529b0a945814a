/*
 * Sends HTTP requests to a running engine and checks what surrounds its handlers: status codes,
 * CORS headers, the request counter, HEAD, keep-alive and the refusal of unfit bodies. The fixture
 * owns the engine, and googletest builds a new fixture for each test, so counters start from zero
 * every time. Counting is observed from outside: a test reads the total from the metrics route,
 * sends its requests, reads the total again and compares the difference. That works because
 * reading the metrics is itself not counted.
 */
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "engine_process.hpp"
#include "http_exchange.hpp"

namespace {

using test_support::http_request;
using test_support::HttpResponse;

// The engine lives exactly as long as one test. StatusBodiesExactly depends on this, since it
// expects a total of 0 in the first summary it reads.
class FrameTest : public ::testing::Test {
 protected:
  unsigned short port() const { return engine_.port(); }
  // The counter is read over HTTP from the summary route, which does not count itself (see
  // WhatIsCounted). Two calls with nothing between them therefore return the same number, and a
  // difference belongs wholly to the requests sent in between.
  std::uint64_t requests_total() {
    auto summary = http_request(port(), "GET", "/api/metrics/summary");
    return nlohmann::json::parse(summary.body())["requestsTotal"].get<std::uint64_t>();
  }
  // Applies to refusals as much as to successes: a browser hides a reply without these headers
  // from the page, even if it is only a 404. The text in what goes into the failure message to
  // tell which table row failed.
  void expect_cors(const HttpResponse& response, const std::string& what) {
    EXPECT_EQ(response["Access-Control-Allow-Origin"], "*") << what;
    EXPECT_EQ(response["Vary"],
              "Origin, Access-Control-Request-Method, Access-Control-Request-Headers")
        << what;
  }

  test_support::EngineProcess engine_;
};

// The path is judged before the method: POST to an unknown path is 404, while POST to a known one
// is 405 with the methods it takes. A query is not part of the path, but a trailing slash is, so
// "/health?probe=1" is found and "/health/" is not.
TEST_F(FrameTest, MethodAndPathTable) {
  struct Case {
    const char* method;
    const char* target;
    unsigned status;
    // Empty means that no Allow header is expected. Beast returns an empty string for a field that
    // is absent, so the 404 rows can be compared in the same way as the 405 rows.
    const char* allow;
  };
  const Case cases[] = {
      {"GET", "/health", 200, ""},
      {"GET", "/health?probe=1", 200, ""},
      {"HEAD", "/api/v1/meta", 200, ""},
      {"POST", "/health", 405, "GET, HEAD"},
      {"DELETE", "/api/v1/meta", 405, "GET, HEAD"},
      {"PUT", "/api/metrics/summary", 405, "GET, HEAD"},
      {"GET", "/health/", 404, ""},
      {"GET", "/healthz", 404, ""},
      {"GET", "/api/metricsx", 404, ""},
      {"POST", "/nothing", 404, ""},
      {"GET", "/", 404, ""},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.method) + " " + c.target;
    const auto response = http_request(port(), c.method, c.target);
    EXPECT_EQ(response.result_int(), c.status) << what;
    expect_cors(response, what);
    if (c.status != 200) {
      EXPECT_EQ(response.body(), "") << what;
      EXPECT_EQ(response[boost::beast::http::field::allow], c.allow) << what;
    }
  }
}

// OPTIONS gets 200 on every target here, even one without a route, so it must be answered before
// routing. It must also be answered before counting, as the total has to stay where it was after
// all six requests.
TEST_F(FrameTest, OptionsIsAnsweredByCorsAndNotCounted) {
  const std::uint64_t before = requests_total();
  for (const char* target : {"/health", "/api/v1/manifestacao", "/nothing/at/all"}) {
    // The first value is a bare OPTIONS, the second a full preflight with origin, method and
    // header names. Both must get the same answer.
    for (const std::string extra : {"",
                                    "Origin: http://app\r\nAccess-Control-Request-Method: POST\r\n"
                                    "Access-Control-Request-Headers: x-fiscal-internal-key\r\n"}) {
      const auto response = http_request(port(), "OPTIONS", target, {}, extra);
      EXPECT_EQ(response.result_int(), 200u) << target;
      EXPECT_EQ(response.body(), "");
      expect_cors(response, target);
      EXPECT_EQ(response["Access-Control-Allow-Methods"], "GET, POST, DELETE, OPTIONS");
      EXPECT_EQ(response["Access-Control-Allow-Headers"], "*");
      // Presence is checked with count, because a lookup by name gives an empty string both for a
      // missing header and for an empty one.
      EXPECT_EQ(response.count("Access-Control-Allow-Credentials"), 0u);
      EXPECT_EQ(response.count("Access-Control-Max-Age"), 0u);
    }
  }
  EXPECT_EQ(requests_total(), before);
}

// The two exemptions work differently. "/health" must match exactly, so "/health/" and "/healthz"
// are counted. The metrics exemption is a plain prefix without regard to path segments, so even
// "/api/metricsx" is left out although it is a 404. Other unknown paths, such as "/elsewhere", do
// count.
TEST_F(FrameTest, WhatIsCounted) {
  struct Case {
    const char* target;
    std::uint64_t counted;
  };
  const Case cases[] = {{"/health", 0},       {"/api/metrics/summary", 0},
                        {"/api/metricsx", 0}, {"/api/metrics/x", 0},
                        {"/health/", 1},      {"/healthz", 1},
                        {"/api/v1/meta", 1},  {"/elsewhere", 1}};
  for (const auto& c : cases) {
    // Taken anew for each row, so that a wrong count in one row does not spill over into the next.
    const std::uint64_t before = requests_total();
    http_request(port(), "GET", c.target);
    EXPECT_EQ(requests_total() - before, c.counted) << c.target;
  }
  const std::uint64_t before = requests_total();
  http_request(port(), "POST", "/health");  // a wrong method on /health is still /health
  EXPECT_EQ(requests_total(), before);
}

// The order of requests matters. Health and the first summary are not counted, so that summary
// shows 0; the meta request is the one counted request, so the last summary shows 1. Another
// counted request in between would break both expectations.
TEST_F(FrameTest, StatusBodiesExactly) {
  const auto health = http_request(port(), "GET", "/health");
  EXPECT_EQ(health.body(), R"({"status":"ok"})");
  EXPECT_EQ(health[boost::beast::http::field::content_type], "application/json");

  const auto summary = http_request(port(), "GET", "/api/metrics/summary");
  EXPECT_EQ(summary.body(),
            R"({"service":"tolvara-fiscal-documents-engine","status":"online","uptimeSeconds":0,)"
            R"("requestsTotal":0,"averageResponseMs":0.0})");

  const auto meta = http_request(port(), "GET", "/api/v1/meta");
  EXPECT_EQ(
      meta.body(),
      R"({"service":"tolvara-fiscal-documents-engine","version":"0.1.0","sefaz_feature":true,)"
      R"("fiscal_core_homologation":"Homologation","nfe_status_servico_homolog_url":""})");
  EXPECT_EQ(meta[boost::beast::http::field::content_type], "application/json");

  // Uptime and average can no longer be predicted once a request has been served, so only their
  // form is fixed: whole seconds, and milliseconds with exactly one decimal. The total is still
  // exact.
  const std::regex shape(
      R"(\{"service":"tolvara-fiscal-documents-engine","status":"online","uptimeSeconds":\d+,)"
      R"("requestsTotal":1,"averageResponseMs":\d+\.\d\})");
  const auto after = http_request(port(), "GET", "/api/metrics/summary");
  EXPECT_TRUE(std::regex_match(after.body(), shape)) << after.body();
}

TEST_F(FrameTest, HeadAnswersLikeGetWithoutBody) {
  for (const char* target : {"/health", "/api/v1/meta", "/api/metrics/summary"}) {
    const auto get = http_request(port(), "GET", target);
    const auto head = http_request(port(), "HEAD", target);
    EXPECT_EQ(head.result_int(), 200u);
    EXPECT_EQ(head.body(), "");
    // HEAD must announce the length that GET would send, although it sends no body. The length is
    // taken from a GET made just before, so both replies must be equally long.
    EXPECT_EQ(head[boost::beast::http::field::content_length], std::to_string(get.body().size()));
    expect_cors(head, target);
  }
}

TEST_F(FrameTest, KeepAliveServesSeveralRequestsOnOneConnection) {
  // HTTP/1.1 keeps a connection open unless told otherwise, so no Connection header is needed
  // here.
  const std::string one = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";
  // Three pipelined requests; the engine answers them in order on the same connection.
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  socket.connect({boost::asio::ip::make_address("127.0.0.1"), port()});
  boost::asio::write(socket, boost::asio::buffer(one + one + one));
  // Shared by all three reads, because one read from the socket may already bring in part of the
  // next response. A new buffer for each pass would throw those bytes away and leave the following
  // read waiting.
  boost::beast::flat_buffer buffer;
  for (int i = 0; i < 3; ++i) {
    HttpResponse response;
    boost::beast::http::read(socket, buffer, response);
    EXPECT_EQ(response.body(), R"({"status":"ok"})");
    EXPECT_TRUE(response.keep_alive());
  }
}

// 16 threads send 125 requests each, so the total must rise by exactly 2000. A lost update in the
// counter would show as a smaller difference.
TEST_F(FrameTest, CountersAreExactUnderConcurrency) {
  constexpr int kThreads = 16;
  constexpr int kPerThread = 125;
  const std::uint64_t before = requests_total();
  std::vector<std::thread> clients;
  std::atomic<int> answered{0};
  for (int t = 0; t < kThreads; ++t) {
    clients.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i)
        if (http_request(port(), "GET", "/api/v1/meta").result_int() == 200) ++answered;
    });
  }
  // The joins come before both checks, so every client has its reply by the time the total is
  // read. A request must thus be counted by then, not at some later moment.
  for (auto& client : clients) client.join();
  EXPECT_EQ(answered.load(), kThreads * kPerThread);
  EXPECT_EQ(requests_total() - before, static_cast<std::uint64_t>(kThreads * kPerThread));
}

}  // namespace

namespace {

// The body refusals of the frame, on the engine's own JSON route.
TEST_F(FrameTest, ManifestationRouteRefusesBodiesBeforeItsHandler) {
  struct Case {
    std::string content_type;
    std::string body;
    unsigned status;
    std::string text_start;
  };
  // The rows follow the stages a body passes: content type, size, JSON syntax, then the types of
  // the fields. The large body is 14 * 1,048,576 + 1 = 14,680,065 bytes, one more than 14 MiB. A
  // lone "{" is not JSON and gives 400; a companyId sent as a string is valid JSON of the wrong
  // type and gives 422. None of the rows sends the internal key, so these refusals come before the
  // key check.
  const Case cases[] = {
      {"text/plain", "{}", 415, "Expected request with `Content-Type: application/json`"},
      {"", "{}", 415, "Expected request with `Content-Type: application/json`"},
      {"application/json", std::string(14'680'065, ' '), 413,
       "Failed to buffer the request body: length limit exceeded"},
      {"application/json", "{", 400, "Failed to parse the request body as JSON: "},
      {"application/json", R"({"companyId":"1"})", 422,
       "Failed to deserialize the JSON body into the target type: struct ManifestacaoBody"},
  };
  const std::uint64_t before = requests_total();
  for (const auto& c : cases) {
    // An empty content type leaves the header out altogether instead of sending it empty.
    const std::string header =
        c.content_type.empty() ? "" : "Content-Type: " + c.content_type + "\r\n";
    const auto response = http_request(port(), "POST", "/api/v1/manifestacao", c.body, header);
    EXPECT_EQ(response.result_int(), c.status) << c.content_type;
    EXPECT_TRUE(response.body().starts_with(c.text_start)) << response.body();
    expect_cors(response, c.content_type);
  }
  // Refused bodies count like any other request, one for each row.
  EXPECT_EQ(requests_total() - before, std::size(cases));
}

}  // namespace
