/*
 * Exercises a scriptable HTTP backend from the client's side of real loopback connections. A test
 * builds its backend, installs a script where the default answer will not do, sends its requests,
 * then compares what the client got with what the backend recorded. `fetch` goes through libcurl,
 * whose result code tells a reset, a close without answer and a broken-off body apart; the two
 * exchange helpers use bare sockets where exact bytes matter. Tests that release or destroy
 * hanging requests first wait until these are recorded, so that the requests are known to hang by
 * then.
 */
#include "fake_backend.hpp"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using test_support::BackendReply;
using test_support::BackendRequest;
using test_support::FakeBackend;

constexpr auto kLiveness = 30s;  // generous: only a broken fake gets near it

// What one `fetch` saw. The callbacks fill `body` and `headers` while the transfer runs, so a
// transfer that fails half way keeps what arrived before.
struct Fetched {
  CURLcode result = CURLE_OK;
  long status = 0;  // 0: no status line arrived
  std::string body{};
  std::vector<std::string> headers{};  // "Name: value" lines as received

  // Case counts here, and the colon closes the name: "X-Tag" finds "X-Tag: a" but not "X-Tags: a".
  // Repeated headers come back in the order received.
  std::vector<std::string> headers_named(const std::string& name) const {
    std::vector<std::string> found;
    for (const auto& line : headers)
      if (line.starts_with(name + ":")) found.push_back(line);
    return found;
  }
};

// libcurl calls this once for each piece of the body that arrives, hence the append. The length is
// given explicitly, so zero bytes survive, and returning less than it would make curl abort the
// transfer.
std::size_t append_body(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<Fetched*>(out)->body.append(data, size * count);
  return size * count;
}

// libcurl passes one line at a time with its line end, the status line and the closing blank line
// among them; neither of those has a colon in these replies, so they are left out. When redirects
// are followed, the lines of all the responses gather in the same list.
std::size_t append_header(char* data, std::size_t size, std::size_t count, void* out) {
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.find(':') != std::string::npos) static_cast<Fetched*>(out)->headers.push_back(line);
  return size * count;
}

// A plain GET with libcurl, the client the engine itself uses.
Fetched fetch(const std::string& url, bool follow_redirects = false) {
  // Being a function-local static, this runs once even when many background fetches start
  // together: the others wait for the first to finish.
  static const bool curl_ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  Fetched fetched;
  if (!curl_ready) return {.result = CURLE_FAILED_INIT};
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Rules out a proxy for every host, so one set in the environment cannot come between the test
  // and the loopback port.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  // Fetches run on several threads at once, where curl's signal-based timeouts must not be used.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // 2 * 30 s / 1 ms gives 60000. That outlasts one full `kLiveness` wait, so a hanging request
  // does not give up while a test is still waiting for it to be recorded. The option is read as a
  // long, hence the cast.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(2 * kLiveness / 1ms));
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, follow_redirects ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fetched);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, append_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &fetched);
  fetched.result = curl_easy_perform(curl);
  // After a followed redirect this is the status of the last response, so 200 rather than the 302
  // before it.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &fetched.status);
  curl_easy_cleanup(curl);
  return fetched;
}

// The async policy matters: a deferred task would send nothing until `get`, and waiting for its
// request to be recorded would run out of time. The URL is copied because callers pass
// temporaries. The future's destructor waits for the fetch to end.
std::future<Fetched> fetch_in_background(const std::string& url) {
  return std::async(std::launch::async, [url] { return fetch(url); });
}

// Writes `raw` to the fake byte for byte and reads until it closes: no client library between
// the test and what the fake records.
std::string exchange_raw(unsigned short port, const std::string& raw) {
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  socket.connect({boost::asio::ip::address_v4::loopback(), port});
  boost::asio::write(socket, boost::asio::buffer(raw));
  std::string response;
  // The fake closing the connection is the expected end of the read. Taking it as an error code
  // keeps it from being thrown. The last request in `raw` has to ask for `Connection: close`, or
  // the read goes on waiting.
  boost::system::error_code end;
  boost::asio::read(socket, boost::asio::dynamic_buffer(response), end);
  return response;
}

// As above, but the client's side closes once the request is out, as a client giving up
// would: a reply that waits for the client to go ends there.
std::string exchange_then_close(unsigned short port, const std::string& raw) {
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket socket(io);
  socket.connect({boost::asio::ip::address_v4::loopback(), port});
  boost::asio::write(socket, boost::asio::buffer(raw));
  // Closes the sending half only: the fake sees the end of the stream, while its reply can still
  // be read below.
  socket.shutdown(boost::asio::ip::tcp::socket::shutdown_send);
  std::string response;
  boost::system::error_code end;
  boost::asio::read(socket, boost::asio::dynamic_buffer(response), end);
  return response;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// `raw` may hold several requests back to back, with `expected` listing them in the order sent.
// The `connection` field is not compared.
struct RecordingCase {
  std::string name;
  std::string raw;
  std::vector<BackendRequest> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then show the case's name instead of a dump of its bytes.
void PrintTo(const RecordingCase& recording, std::ostream* out) {
  *out << recording.name;
}

class FakeBackendRecording : public testing::TestWithParam<RecordingCase> {};

TEST_P(FakeBackendRecording, KeepsEachRequestAsSent) {
  FakeBackend backend;
  const std::string response = exchange_raw(backend.port(), GetParam().raw);

  const auto& expected = GetParam().expected;
  // One status line per expected request shows that each was answered, and that none was split or
  // run into the next.
  EXPECT_EQ(occurrences(response, "HTTP/1.1 200 OK\r\n"), expected.size()) << response;
  const auto requests = backend.requests();
  // Has to be an assertion that stops the test, since the loop indexes `requests` by the size of
  // `expected`.
  ASSERT_EQ(requests.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(requests[i].method, expected[i].method);
    EXPECT_EQ(requests[i].target, expected[i].target);
    EXPECT_EQ(requests[i].headers, expected[i].headers);
    EXPECT_EQ(requests[i].body, expected[i].body);
  }
}

// The binary body needs the `s` suffix: without it the string would end at the zero byte, short of
// the 5 bytes announced. In the chunked case the chunks of 3 and 2 bytes, "abc" and "de", must be
// recorded as "abcde". In the last case the first request leaves the connection open, so the
// second, already written behind it, is read from the same one. The names become part of the test
// names and may hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Requests, FakeBackendRecording,
    testing::Values(
        RecordingCase{"EncodedTargetUndecoded",
                      "GET /a%20b?x=1&y=%2F%c3%a7 HTTP/1.1\r\nHost: backend\r\n"
                      "Connection: close\r\n\r\n",
                      {{"GET",
                        "/a%20b?x=1&y=%2F%c3%a7",
                        {{"Host", "backend"}, {"Connection", "close"}},
                        ""}}},
        RecordingCase{
            "SlashesAndDotsUnmerged",
            "GET //x/../y/./z HTTP/1.1\r\nHost: backend\r\nConnection: close\r\n\r\n",
            {{"GET", "//x/../y/./z", {{"Host", "backend"}, {"Connection", "close"}}, ""}}},
        RecordingCase{"RepeatedHeadersAndBinaryBody",
                      "POST /api/fiscal-documents/internal/distribution-state HTTP/1.1\r\n"
                      "host: backend\r\nX-Fiscal-Internal-Key: k-1\r\nx-tag: one\r\n"
                      "X-TAG: two\r\nContent-Length: 5\r\nConnection: close\r\n\r\n"
                      "\xff\x00{\xc3\x28"s,
                      {{"POST",
                        "/api/fiscal-documents/internal/distribution-state",
                        {{"host", "backend"},
                         {"X-Fiscal-Internal-Key", "k-1"},
                         {"x-tag", "one"},
                         {"X-TAG", "two"},
                         {"Content-Length", "5"},
                         {"Connection", "close"}},
                        "\xff\x00{\xc3\x28"s}}},
        RecordingCase{
            "ChunkedBodyWithoutFraming",
            "POST /c HTTP/1.1\r\nHost: backend\r\nTransfer-Encoding: chunked\r\n"
            "Connection: close\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n",
            {{"POST",
              "/c",
              {{"Host", "backend"}, {"Transfer-Encoding", "chunked"}, {"Connection", "close"}},
              "abcde"}}},
        RecordingCase{"EveryRequestOfAKeptAliveConnection",
                      "GET /first HTTP/1.1\r\nHost: backend\r\n\r\n"
                      "PATCH /second HTTP/1.1\r\nHost: backend\r\nContent-Length: 2\r\n"
                      "Connection: close\r\n\r\nok",
                      {{"GET", "/first", {{"Host", "backend"}}, ""},
                       {"PATCH",
                        "/second",
                        {{"Host", "backend"}, {"Content-Length", "2"}, {"Connection", "close"}},
                        "ok"}}}),
    [](const auto& info) { return info.param.name; });

TEST(FakeBackendRequest, FindsAHeaderWhateverItsCase) {
  const BackendRequest request{"GET", "/", {{"x-fiscal-internal-key", "k"}, {"X-Tag", "1"}}, ""};
  EXPECT_EQ(request.header("X-Fiscal-Internal-Key"), "k");
  EXPECT_EQ(request.header("x-tag"), "1");
  // A stored name that merely begins with the one asked for is no match.
  EXPECT_EQ(request.header("X-Fiscal-Internal"), std::nullopt);
}

TEST(FakeBackendAnswer, AnswersEmptyJsonListWithoutAScript) {
  FakeBackend backend;
  const Fetched fetched = fetch(backend.base_url() + "/api/fiscal-documents/internal/x");
  EXPECT_EQ(fetched.result, CURLE_OK);
  EXPECT_EQ(fetched.status, 200);
  EXPECT_EQ(fetched.headers_named("Content-Type"),
            std::vector<std::string>{"Content-Type: application/json"});
  EXPECT_EQ(fetched.body, "[]");
}

TEST(FakeBackendAnswer, SendsTheScriptedStatusHeadersAndBytes) {
  FakeBackend backend;
  // An invalid UTF-8 pair and a zero byte: re-encoding the body or treating it as a C string would
  // change what arrives.
  const std::string bytes = "\xc3\x28 not UTF-8 \x00 end"s;
  backend.reply_with([&](const BackendRequest& request) {
    // Choosing the status by target also shows that the script is given the request it answers.
    return BackendReply{.status = request.target == "/busy" ? 503 : 200,
                        .content_type = "text/plain; charset=iso-8859-1",
                        .body = bytes,
                        .headers = {{"Retry-After", "5"}, {"X-Tag", "a"}, {"X-Tag", "b"}}};
  });

  const Fetched fetched = fetch(backend.base_url() + "/busy");
  EXPECT_EQ(fetched.result, CURLE_OK);
  EXPECT_EQ(fetched.status, 503);
  EXPECT_EQ(fetched.body, bytes);
  EXPECT_EQ(fetched.headers_named("Content-Type"),
            std::vector<std::string>{"Content-Type: text/plain; charset=iso-8859-1"});
  EXPECT_EQ(fetched.headers_named("Retry-After"), std::vector<std::string>{"Retry-After: 5"});
  EXPECT_EQ(fetched.headers_named("X-Tag"), (std::vector<std::string>{"X-Tag: a", "X-Tag: b"}));
}

TEST(FakeBackendDelay, AnswersNoSoonerThanTheDelay) {
  FakeBackend backend;
  backend.reply_with([](const BackendRequest&) { return BackendReply{.delay = 300ms}; });

  // Taken before the request goes out, so the measured time covers the whole delay. Only the lower
  // bound is checked, which a slow machine cannot break.
  const auto started = std::chrono::steady_clock::now();
  const Fetched fetched = fetch(backend.base_url() + "/slow");
  EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
  EXPECT_EQ(fetched.result, CURLE_OK);
  EXPECT_EQ(fetched.body, "[]");
}

TEST(FakeBackendHang, HoldsTheRequestUntilReleasedThenClosesWithoutAnswer) {
  FakeBackend backend;
  backend.reply_with([](const BackendRequest&) { return BackendReply::hang(); });

  auto pending = fetch_in_background(backend.base_url() + "/held");
  ASSERT_TRUE(backend.wait_for_requests(1, kLiveness));
  // A timeout is the wanted outcome: the request is recorded, yet the client still has no answer.
  EXPECT_EQ(pending.wait_for(200ms), std::future_status::timeout);

  backend.release_hangs();
  const Fetched fetched = pending.get();
  // The connection ended cleanly before any byte of a response, unlike a reset, which curl reports
  // as a receive error.
  EXPECT_EQ(fetched.result, CURLE_GOT_NOTHING);
  EXPECT_EQ(fetched.status, 0);
}

TEST(FakeBackendHang, DestroyingTheFakeEndsHangingRequests) {
  // Held by pointer so that the test can destroy the backend while the fetch is still pending.
  auto backend = std::make_unique<FakeBackend>();
  backend->reply_with([](const BackendRequest&) { return BackendReply::hang(); });

  auto pending = fetch_in_background(backend->base_url() + "/held");
  ASSERT_TRUE(backend->wait_for_requests(1, kLiveness));
  backend.reset();

  const Fetched fetched = pending.get();
  EXPECT_EQ(fetched.result, CURLE_GOT_NOTHING);
  EXPECT_EQ(fetched.status, 0);
}

TEST(FakeBackendHang, TwoHundredHangingRequestsLeaveOthersServed) {
  constexpr std::size_t kHanging = 200;
  FakeBackend backend;
  // Only targets under "/held/" hang; the later "/other" gets the default answer.
  backend.reply_with([](const BackendRequest& request) {
    return request.target.starts_with("/held/") ? BackendReply::hang() : BackendReply{};
  });

  std::vector<std::future<Fetched>> pending;
  for (std::size_t i = 0; i < kHanging; ++i)
    pending.push_back(fetch_in_background(backend.base_url() + "/held/" + std::to_string(i)));
  ASSERT_TRUE(backend.wait_for_requests(kHanging, 2 * kLiveness));

  const Fetched other = fetch(backend.base_url() + "/other");
  EXPECT_EQ(other.result, CURLE_OK);
  EXPECT_EQ(other.body, "[]");
  // Waiting for zero seconds merely polls. All 200 still pending after "/other" was served means
  // that it was answered beside them, not after them.
  EXPECT_TRUE(std::all_of(pending.begin(), pending.end(), [](const auto& future) {
    return future.wait_for(0s) == std::future_status::timeout;
  }));

  backend.release_hangs();
  for (auto& future : pending) EXPECT_EQ(future.get().result, CURLE_GOT_NOTHING);
  // The 200 hanging requests and the one to "/other": 201.
  EXPECT_EQ(backend.requests().size(), kHanging + 1);
}

struct CutOffCase {
  std::string name;
  std::size_t sent;
};

void PrintTo(const CutOffCase& cut_off, std::ostream* out) {
  *out << cut_off.name;
}

class FakeBackendCutOff : public testing::TestWithParam<CutOffCase> {};

// The header announces 10 bytes and fewer follow, which curl reports as a partial file. With 4
// sent the client keeps "0123"; with 0 it keeps an empty body, but the status and headers have
// still arrived.
TEST_P(FakeBackendCutOff, ClientSeesTheBodyBreakOff) {
  FakeBackend backend;
  // The count is copied into the script, which runs on the server's threads.
  backend.reply_with([sent = GetParam().sent](const BackendRequest&) {
    return BackendReply::cut_off("0123456789", sent);
  });

  const Fetched fetched = fetch(backend.base_url() + "/companies");
  EXPECT_EQ(fetched.result, CURLE_PARTIAL_FILE);
  EXPECT_EQ(fetched.status, 200);
  EXPECT_EQ(fetched.headers_named("Content-Length"),
            std::vector<std::string>{"Content-Length: 10"});
  EXPECT_EQ(fetched.body, std::string("0123456789").substr(0, GetParam().sent));
}

INSTANTIATE_TEST_SUITE_P(Bodies, FakeBackendCutOff,
                         testing::Values(CutOffCase{"AfterFourBytes", 4},
                                         CutOffCase{"BeforeAnyByte", 0}),
                         [](const auto& info) { return info.param.name; });

class FakeBackendRedirect : public testing::TestWithParam<bool> {};

// A client that follows ends with the default 200 of `elsewhere`, which records one request with
// its query intact. One that does not follow stops at the 302, and `elsewhere` records nothing.
// The Location header is seen both ways, since `fetch` keeps the headers of every response.
TEST_P(FakeBackendRedirect, PointsAtTheLocationOnlyAFollowingClientReaches) {
  const bool follow = GetParam();
  FakeBackend elsewhere;
  FakeBackend backend;
  const std::string location = elsewhere.base_url() + "/moved?x=1";
  backend.reply_with([&](const BackendRequest&) { return BackendReply::redirect(location); });

  const Fetched fetched = fetch(backend.base_url() + "/consult", follow);
  EXPECT_EQ(fetched.result, CURLE_OK);
  EXPECT_EQ(fetched.headers_named("Location"), std::vector<std::string>{"Location: " + location});
  EXPECT_EQ(fetched.status, follow ? 200 : 302);
  const auto reached = elsewhere.requests();
  ASSERT_EQ(reached.size(), follow ? 1u : 0u);
  if (follow) {
    EXPECT_EQ(reached[0].target, "/moved?x=1");
  }
}

INSTANTIATE_TEST_SUITE_P(Clients, FakeBackendRedirect, testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "Following" : "NotFollowing");
                         });

TEST(FakeBackendStream, SendsTheBodyInChunksWithoutALength) {
  FakeBackend backend;
  // Ten bytes do not divide evenly into 3 pieces, so a remainder lost in the split would show in
  // the body. curl removes the chunk framing before handing the bytes over.
  backend.reply_with([](const BackendRequest&) { return BackendReply::stream("0123456789", 3); });

  const Fetched fetched = fetch(backend.base_url() + "/companies");
  EXPECT_EQ(fetched.result, CURLE_OK);
  EXPECT_EQ(fetched.status, 200);
  EXPECT_EQ(fetched.headers_named("Transfer-Encoding"),
            std::vector<std::string>{"Transfer-Encoding: chunked"});
  EXPECT_TRUE(fetched.headers_named("Content-Length").empty());
  EXPECT_EQ(fetched.body, "0123456789");
}

// A stalled stream sends every piece and then no last chunk: the body never ends, and only
// the client's going closes the connection.
TEST(FakeBackendStream, AStalledStreamNeverSendsItsLastChunk) {
  // Nothing here asks for the connection to be closed, so the client closing its sending half is
  // what ends the stalled reply.
  const std::string request = "GET /companies HTTP/1.1\r\nHost: x\r\n\r\n";
  for (const bool stalls : {false, true}) {
    SCOPED_TRACE(stalls ? "stalled" : "whole");
    FakeBackend backend;
    backend.reply_with(
        [stalls](const BackendRequest&) { return BackendReply::stream("0123456789", 2, stalls); });
    const std::string response = exchange_then_close(backend.port(), request);
    // Ten bytes in 2 pieces make two chunks of 5, each behind its size line. The comparison starts
    // 4 characters past the start of the blank line, where the body begins.
    const std::string body = "5\r\n01234\r\n5\r\n56789\r\n";
    EXPECT_EQ(response.substr(response.find("\r\n\r\n") + 4), stalls ? body : body + "0\r\n\r\n");
  }
}

TEST(FakeBackendReset, ClientSeesAConnectionErrorAndNoAnswer) {
  FakeBackend backend;
  backend.reply_with([](const BackendRequest&) { return BackendReply::reset(); });

  const Fetched fetched = fetch(backend.base_url() + "/companies");
  EXPECT_EQ(fetched.result, CURLE_RECV_ERROR);
  EXPECT_EQ(fetched.status, 0);
  // The request is recorded although its connection was aborted.
  EXPECT_EQ(backend.requests().size(), 1u);
}

}  // namespace
