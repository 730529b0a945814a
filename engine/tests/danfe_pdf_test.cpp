#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "danfe/render.hpp"
#include "engine/danfe_pdf.hpp"
#include "engine/engine_routes.hpp"
#include "engine/http_types.hpp"
#include "engine/router.hpp"
#include "engine/status_endpoints.hpp"
#include "engine_process.hpp"
#include "heap_watch.hpp"
#include "http_exchange.hpp"
#include "in_process_server.hpp"
#include "largest_nfe.hpp"
#include "test_pki/command.hpp"
#include "test_pki/files.hpp"

namespace {

using namespace std::chrono_literals;
using test_support::http_request;
using test_support::HttpResponse;

constexpr const char* kPath = "/api/v1/danfe/pdf";
constexpr const char* kFixtures[] = {"cpf-recipient-carrier-procNFe.xml",
                                     "many-items-carrier-procNFe.xml", "mod55-nfe-3.xml"};

std::string fixture(const std::string& name) {
  return fiscal::test::read_text(std::filesystem::path(DANFE_FIXTURES_DIR) / name);
}

class DanfePdfEndpoint : public ::testing::Test {
 protected:
  HttpResponse post(const std::string& body, const std::string& headers = {}) {
    return http_request(engine_.port(), "POST", kPath, body, headers);
  }
  test_support::EngineProcess engine_;
};

TEST_F(DanfePdfEndpoint, EachFixtureBecomesItsPdf) {
  fiscal::test::TempDir dir;
  for (const char* name : kFixtures) {
    SCOPED_TRACE(name);
    const std::string xml = fixture(name);
    const HttpResponse reply = post(xml, "Content-Type: application/xml\r\n");
    ASSERT_EQ(reply.result_int(), 200) << reply.body();
    EXPECT_EQ(reply[boost::beast::http::field::content_type], "application/pdf");
    EXPECT_EQ(reply.count(boost::beast::http::field::content_disposition), 0u);
    EXPECT_EQ(reply.body(), danfe::render_danfe_pdf(xml).value());

    const auto file = dir / (std::string(name) + ".pdf");
    fiscal::test::write_text(file, reply.body());
    const auto info = fiscal::test::run_command("pdfinfo " + fiscal::test::quoted_path(file));
    EXPECT_EQ(info.exit_code, 0) << info.output;
    EXPECT_NE(info.output.find("Pages:           1\n"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("PDF version:     1.3\n"), std::string::npos) << info.output;
    const auto check = fiscal::test::run_command("qpdf --check " + fiscal::test::quoted_path(file));
    EXPECT_EQ(check.exit_code, 0) << check.output;
  }
}

// The page at 300 dpi, read by zbarimg: exactly the 44-digit key.
std::string decoded_bar_code(const std::string& pdf) {
  fiscal::test::TempDir dir;
  fiscal::test::write_text(dir / "danfe.pdf", pdf);
  const auto raster = fiscal::test::run_command("pdftoppm -r 300 -png " +
                                                fiscal::test::quoted_path(dir / "danfe.pdf") + " " +
                                                fiscal::test::quoted_path(dir / "page"));
  EXPECT_EQ(raster.exit_code, 0) << raster.output;
  // zbarimg's complaints about a missing D-Bus go to standard error and are not the symbol.
  const auto scan = fiscal::test::run_command(
      "{ zbarimg --raw -q " + fiscal::test::quoted_path(dir / "page-1.png") + " 2>/dev/null; }");
  EXPECT_EQ(scan.exit_code, 0) << scan.output;
  return scan.output;
}

TEST_F(DanfePdfEndpoint, BarCodeReadsBackAsTheAccessKey) {
  const std::pair<const char*, const char*> keys[] = {
      {"cpf-recipient-carrier-procNFe.xml", "42211275277525000178550030000276771368212013"},
      {"many-items-carrier-procNFe.xml", "94567341576807000161550010000699161000436194"},
      {"mod55-nfe-3.xml", "35150300822602000124550010009923461099234656"},
  };
  for (const auto& [name, key] : keys) {
    const HttpResponse reply = post(fixture(name));
    ASSERT_EQ(reply.result_int(), 200) << reply.body();
    EXPECT_EQ(decoded_bar_code(reply.body()), std::string(key) + "\n") << name;
  }
  // An Id one digit short: the key comes from the protocol's chNFe.
  std::string xml = fixture("cpf-recipient-carrier-procNFe.xml");
  xml.replace(xml.find("Id=\"NFe42"), 9, "Id=\"NFe4");
  const HttpResponse reply = post(xml);
  ASSERT_EQ(reply.result_int(), 200) << reply.body();
  EXPECT_EQ(decoded_bar_code(reply.body()), "42211275277525000178550030000276771368212013\n");
}

TEST_F(DanfePdfEndpoint, RefusalsCarryTheRenderersText) {
  using namespace std::string_literals;
  for (const std::string& body : {std::string(), std::string(" \r\n\t\u00A0"), std::string("<a>"),
                                  fixture("mod55-nfe-3.xml") + "\0<junk/>trailing & <"s}) {
    const HttpResponse reply = post(body);
    EXPECT_EQ(reply.result_int(), 400);
    EXPECT_EQ(reply[boost::beast::http::field::content_type], "text/plain; charset=utf-8");
    EXPECT_EQ(reply.body().rfind("XML inválido: ", 0), 0u) << reply.body();
  }
  const HttpResponse no_nfe = post("<nfeProc/>");
  EXPECT_EQ(no_nfe.result_int(), 400);
  EXPECT_EQ(no_nfe.body(), "elemento NFe não encontrado");
}

// Shapes whose parse would grow with the square of their size are refused by the reader's own
// scan before the parser starts: the text is the scan's, which a parse never gives.
TEST_F(DanfePdfEndpoint, HostileShapesAreRefusedBeforeParsing) {
  const auto repeated = [](int count, const auto& piece) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece(std::to_string(i));
    return text;
  };
  const std::string nfe = fixture("mod55-nfe-3.xml");
  const struct {
    const char* name;
    std::string body;
    const char* refusal;
  } cases[] = {
      {"100,000 attributes on one tag (1 MB)",
       "<nfeProc><NFe><infNFe" +
           repeated(100000, [](const std::string& i) { return " a" + i + "=\"\""; }) +
           "/></NFe></nfeProc>",
       "XML inválido: elemento com mais de 64 atributos (linha 1)"},
      {"100,000 namespace declarations on one tag",
       "<nfeProc" +
           repeated(100000, [](const std::string& i) { return " xmlns:p" + i + "=\"u\""; }) + "/>",
       "XML inválido: elemento com mais de 64 atributos (linha 1)"},
      {"one namespace declaration on each of 200 nested elements",
       repeated(200, [](const std::string& i) { return "<e xmlns:p" + i + "=\"u\">"; }),
       "XML inválido: mais de 64 declarações de namespace no documento (linha 1)"},
      {"many attributes after a real document's first line",
       nfe.substr(0, nfe.find('\n') + 1) + "<x" +
           repeated(65, [](const std::string& i) { return " a" + i + "='v'"; }) + "/>",
       "XML inválido: elemento com mais de 64 atributos (linha 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpResponse reply = post(c.body);
    EXPECT_EQ(reply.result_int(), 400);
    EXPECT_EQ(reply.body(), c.refusal);
  }
  const HttpResponse real = post(nfe);
  EXPECT_EQ(real.result_int(), 200);
}

TEST_F(DanfePdfEndpoint, SurroundingsAndContentTypeDoNotChangeTheBytes) {
  const std::string xml = fixture("cpf-recipient-carrier-procNFe.xml");
  const std::string expected = post(xml).body();
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(post("\r\n\n  \xEF\xBB\xBF" + xml + "\n\n").body(), expected);
  EXPECT_EQ(post(xml, "Content-Type: text/plain\r\n").body(), expected);
  EXPECT_EQ(post(xml, "Content-Type: application/json\r\n").body(), expected);
}

TEST_F(DanfePdfEndpoint, ParallelRequestsGiveIdenticalBytes) {
  const std::string xml = fixture("many-items-carrier-procNFe.xml");
  std::vector<std::future<HttpResponse>> replies;
  for (int i = 0; i < 8; ++i)
    replies.push_back(std::async(std::launch::async, [&] { return post(xml); }));
  const std::string expected = danfe::render_danfe_pdf(xml).value();
  for (auto& reply : replies) {
    const HttpResponse r = reply.get();
    EXPECT_EQ(r.result_int(), 200);
    EXPECT_EQ(r.body(), expected);
  }
}

// Many copies of the first item until the document is just under the 14 MiB body limit.
TEST_F(DanfePdfEndpoint, LargestDocumentsDoNotHoldUpHealth) {
  const std::string xml = test_support::largest_nfe_document(
      fixture("many-items-carrier-procNFe.xml"), engine::kBodyLimitBytes);
  ASSERT_LE(xml.size(), engine::kBodyLimitBytes);
  std::vector<std::future<HttpResponse>> big;
  for (int i = 0; i < 6; ++i)
    big.push_back(std::async(std::launch::async, [&] { return post(xml); }));
  auto health = std::async(std::launch::async,
                           [&] { return http_request(engine_.port(), "GET", "/health").body(); });
  ASSERT_EQ(health.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(health.get(), R"({"status":"ok"})");
  for (auto& reply : big) {
    const HttpResponse r = reply.get();
    EXPECT_EQ(r.result_int(), 200) << r.body().substr(0, 200);
  }
}

TEST(DanfePdfLimit, OneByteOverTheLimitNeverReachesTheRenderer) {
  auto calls = std::make_shared<std::atomic<int>>(0);
  engine::Handler counted = [calls](const engine::AppState& s, engine::Request r) {
    ++*calls;
    return engine::danfe_pdf_handler(s, std::move(r));
  };
  test_support::InProcessServer server([&counted](engine::AppState state) {
    return engine::make_router(std::move(state),
                               std::vector<engine::Route>{{boost::beast::http::verb::post, kPath,
                                                           engine::BodyKind::Bytes, counted}});
  });
  const std::string over(engine::kBodyLimitBytes + 1, ' ');
  const HttpResponse refused = http_request(server.port(), "POST", kPath, over);
  EXPECT_EQ(refused.result_int(), 413);
  EXPECT_EQ(calls->load(), 0);
  const HttpResponse accepted = http_request(server.port(), "POST", kPath, "x");
  EXPECT_EQ(accepted.result_int(), 400);
  EXPECT_EQ(calls->load(), 1);
}

// Renders that hold their worker until the test lets them go, each known by its body's size.
class HeldRenders {
 public:
  struct Entry {
    std::size_t bytes;
    std::size_t in_render;  // its own bytes and those of every render it found running
  };

  engine::Response render(std::string body) {
    std::unique_lock lock(mutex_);
    const std::size_t bytes = body.size();
    in_render_ += bytes;
    entries_.push_back({bytes, in_render_});
    changed_.notify_all();
    changed_.wait(lock, [&] { return all_released_ || released_.contains(bytes); });
    in_render_ -= bytes;
    if (bytes == kThrows) throw std::runtime_error("render failed");
    if (!real_) return engine::text_response(boost::beast::http::status::ok, std::to_string(bytes));
    lock.unlock();
    const test_support::ThreadHeapWatch watch;
    engine::Response reply = engine::danfe_pdf_reply(std::move(body));
    lock.lock();
    real_heap_peaks_.push_back(watch.peak());
    return reply;
  }

  // From now on each render, once let go, is the real one, and the most heap it held beyond its
  // body is kept.
  void render_for_real() {
    const std::lock_guard lock(mutex_);
    real_ = true;
  }

  std::vector<std::size_t> real_heap_peaks() {
    const std::lock_guard lock(mutex_);
    return real_heap_peaks_;
  }

  void release(std::size_t bytes) {
    const std::lock_guard lock(mutex_);
    released_.insert(bytes);
    changed_.notify_all();
  }

  // Lets go every render, those still to come too.
  void release_all() {
    const std::lock_guard lock(mutex_);
    all_released_ = true;
    changed_.notify_all();
  }

  bool entered(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 30s, [&] { return entries_.size() >= count; });
  }

  std::vector<Entry> entries() {
    const std::lock_guard lock(mutex_);
    return entries_;
  }

  // The size of the body whose render throws.
  static constexpr std::size_t kThrows = 300 * 1024;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t in_render_ = 0;
  std::vector<Entry> entries_;
  std::set<std::size_t> released_;
  bool all_released_ = false;
  bool real_ = false;
  std::vector<std::size_t> real_heap_peaks_;
};

bool eventually(const std::function<bool()>& holds) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!holds()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// The DANFE route over held renders, with a budget of 1 MiB and four workers: without the
// budget, every render would find a worker free.
class DanfeBudget : public ::testing::Test {
 protected:
  static constexpr std::size_t kBudget = 1 << 20;

  explicit DanfeBudget(engine::MapEnvironment env = {})
      : server_(std::make_unique<test_support::InProcessServer>(
            [this](engine::AppState state) {
              return engine::make_router(
                  std::move(state),
                  {{boost::beast::http::verb::get, "/health", engine::BodyKind::None,
                    engine::health_handler, true},
                   {.method = boost::beast::http::verb::post,
                    .path = kPath,
                    .body = engine::BodyKind::Bytes,
                    .handler = engine::danfe_pdf_handler_rendering(
                        [this](std::string body) { return renders_.render(std::move(body)); }),
                    .cancelled_when_client_leaves = true}});
            },
            test_support::InProcessServer::Options{
                .workers = 4,
                .env = std::make_shared<engine::MapEnvironment>(with_budget(std::move(env)))})),
        budget_(server_->state().danfe_budget) {}

  static engine::MapEnvironment with_budget(engine::MapEnvironment env) {
    env.set("FISCAL_DOCUMENTS_DANFE_BUDGET_MIB", "1");
    return env;
  }

  // Every render is let go before the server stops: its worker must be free to be joined.
  ~DanfeBudget() override {
    renders_.release_all();
    server_.reset();
  }

  // Kept here too, so that a failed test lets the renders go before it waits for the replies.
  std::shared_future<HttpResponse> post_bytes(std::size_t bytes) {
    return post(std::string(bytes, 'x'));
  }

  std::shared_future<HttpResponse> post(std::string body) {
    return sent_.emplace_back(
        std::async(std::launch::async, [port = server_->port(), body = std::move(body)] {
          return http_request(port, "POST", kPath, body);
        }));
  }

  static void expect_answered(const std::shared_future<HttpResponse>& reply, unsigned status) {
    ASSERT_EQ(reply.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(reply.get().result_int(), status);
  }

  HeldRenders renders_;
  std::unique_ptr<test_support::InProcessServer> server_;
  std::shared_ptr<engine::ByteBudget> budget_;
  std::vector<std::shared_future<HttpResponse>> sent_;
};

TEST_F(DanfeBudget, RendersHoldNoMoreThanTheBudgetWhileTheRestWaitTheirTurn) {
  constexpr std::size_t kSmall = 400 * 1024;  // two fit in the budget, three do not
  constexpr std::size_t kLarge = kBudget + kBudget / 2;
  auto first = post_bytes(kSmall);
  auto second = post_bytes(kSmall + 1);
  ASSERT_TRUE(renders_.entered(2));
  auto third = post_bytes(kSmall + 2);
  ASSERT_TRUE(eventually([&] { return budget_->waiting() == 1; }));
  auto large = post_bytes(kLarge);
  ASSERT_TRUE(eventually([&] { return budget_->waiting() == 2; }));
  EXPECT_EQ(renders_.entries().size(), 2u);
  EXPECT_EQ(http_request(server_->port(), "GET", "/health").body(), R"({"status":"ok"})");

  renders_.release(kSmall);
  expect_answered(first, 200);
  ASSERT_TRUE(renders_.entered(3));
  EXPECT_EQ(renders_.entries()[2].bytes, kSmall + 2);
  EXPECT_EQ(budget_->waiting(), 1u) << "the large one waits for every other to end";
  EXPECT_EQ(http_request(server_->port(), "GET", "/health").body(), R"({"status":"ok"})");

  renders_.release(kSmall + 1);
  renders_.release(kSmall + 2);
  ASSERT_TRUE(renders_.entered(4));
  renders_.release(kLarge);
  expect_answered(second, 200);
  expect_answered(third, 200);
  expect_answered(large, 200);

  for (const auto& entry : renders_.entries()) {
    SCOPED_TRACE(entry.bytes);
    EXPECT_TRUE(entry.in_render <= kBudget || entry.in_render == entry.bytes)
        << entry.in_render << " bytes in render";
  }
  EXPECT_EQ(renders_.entries()[3].in_render, kLarge) << "the large one renders alone";
  EXPECT_EQ(budget_->held(), 0u);
}

// A render that fails gives its bytes back like one that answers, and the one waiting behind it
// goes in.
TEST_F(DanfeBudget, ARenderThatThrowsGivesItsBytesBack) {
  constexpr std::size_t kWaiting = kBudget - HeldRenders::kThrows + 1;
  auto failing = post_bytes(HeldRenders::kThrows);
  ASSERT_TRUE(renders_.entered(1));
  auto waiting = post_bytes(kWaiting);
  ASSERT_TRUE(eventually([&] { return budget_->waiting() == 1; }));
  renders_.release(HeldRenders::kThrows);
  expect_answered(failing, 500);
  ASSERT_TRUE(renders_.entered(2));
  renders_.release(kWaiting);
  expect_answered(waiting, 200);
  EXPECT_EQ(budget_->held(), 0u);
}

// The loops stop with one render running and one request waiting behind it: neither is resumed,
// and as the server drops them the budget gets every byte back.
TEST_F(DanfeBudget, RequestsDroppedWithTheLoopsGiveTheirBytesBack) {
  auto running = post_bytes(kBudget);
  ASSERT_TRUE(renders_.entered(1));
  auto waiting = post_bytes(kBudget / 2);
  ASSERT_TRUE(eventually([&] { return budget_->waiting() == 1; }));
  server_->runtime().stop();
  server_->runtime().wait();
  renders_.release(kBudget);
  server_.reset();
  EXPECT_EQ(renders_.entries().size(), 1u);
  EXPECT_EQ(budget_->waiting(), 0u);
  EXPECT_EQ(budget_->held(), 0u);
  EXPECT_THROW(running.get(), std::exception);
  EXPECT_THROW(waiting.get(), std::exception);
}

// A body of bytes that are not UTF-8 takes its size from the budget, and its render holds what
// the render of a valid body as large holds: no repaired copy, three times the size for such
// bytes, is made beside it. Each invalid body is rendered beside a valid one a byte longer.
TEST_F(DanfeBudget, ABodyOfInvalidUtf8HoldsWhatItTookFromTheBudget) {
  const auto with_note_in_each_item = [](std::string xml, char filler) {
    const std::string note = "<infAdProd>" + std::string(4000, filler) + "</infAdProd>";
    for (std::size_t at = 0; (at = xml.find("</det>", at)) != std::string::npos;
         at += note.size() + 1)
      xml.insert(at, note);
    return xml;
  };
  const std::string items = fixture("many-items-carrier-procNFe.xml");
  const std::string invalid_items = with_note_in_each_item(items, '\xFF');
  const std::string valid_items = with_note_in_each_item(items, '?');
  const struct {
    const char* name;
    std::string invalid;
    std::string valid;
    unsigned status;
  } cases[] = {
      {"invalid bytes only", std::string(600 * 1024, '\xFF'), std::string(600 * 1024 + 1, 'x'),
       400},
      {"an NF-e whose items carry invalid bytes", invalid_items, valid_items + "\n", 200},
  };
  renders_.render_for_real();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.invalid.size() + 1, c.valid.size());
    std::size_t held = 0;
    for (const std::string* body : {&c.invalid, &c.valid}) {
      const std::size_t entered = renders_.entries().size() + 1;
      auto reply = post(*body);
      ASSERT_TRUE(renders_.entered(entered));
      EXPECT_EQ(budget_->held(), body->size());
      renders_.release(body->size());
      expect_answered(reply, c.status);
      held = budget_->held();
    }
    EXPECT_EQ(held, 0u);
    const std::vector<std::size_t> peaks = renders_.real_heap_peaks();
    ASSERT_GE(peaks.size(), 2u);
    const std::size_t invalid_peak = peaks[peaks.size() - 2];
    const std::size_t valid_peak = peaks.back();
    EXPECT_LE(invalid_peak, valid_peak + 64 * 1024)
        << "beyond a body of " << c.invalid.size() << " bytes, its render held " << invalid_peak
        << "; the valid one's " << valid_peak;
  }
}

// Clients that send a body, wait their turn and then leave, closing the connection or breaking
// it: each gives back its place at once, nothing of theirs is rendered or counted, and the next
// request goes in as soon as there is room.
TEST_F(DanfeBudget, WaitingClientsThatLeaveGiveBackTheirPlaces) {
  constexpr std::size_t kWaiting = 200 * 1024;
  constexpr int kLeaving = 4;
  auto running = post_bytes(kBudget);
  ASSERT_TRUE(renders_.entered(1));
  boost::asio::io_context io;
  std::vector<boost::asio::ip::tcp::socket> leaving;
  for (int i = 0; i < kLeaving; ++i) {
    const std::string body(kWaiting + i, 'x');
    auto& socket = leaving.emplace_back(io);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), server_->port()});
    boost::asio::write(socket,
                       boost::asio::buffer("POST " + std::string(kPath) +
                                           " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                                           std::to_string(body.size()) + "\r\n\r\n" + body));
  }
  ASSERT_TRUE(eventually([&] { return budget_->waiting() == kLeaving; }));
  for (int i = 0; i < kLeaving; ++i) {
    // Half of them break the connection (a reset), the others close it.
    if (i % 2) leaving[i].set_option(boost::asio::socket_base::linger(true, 0));
    leaving[i].close();
  }
  ASSERT_TRUE(eventually([&] { return budget_->waiting() == 0; }));
  EXPECT_EQ(budget_->held(), kBudget);

  auto next = post_bytes(kWaiting + kLeaving);
  ASSERT_TRUE(eventually([&] { return budget_->waiting() == 1; }));
  renders_.release_all();
  expect_answered(running, 200);
  expect_answered(next, 200);
  ASSERT_EQ(renders_.entries().size(), 2u);
  EXPECT_EQ(renders_.entries()[1].bytes, kWaiting + kLeaving);
  EXPECT_EQ(server_->state().requests_total->load(), 2u);
  EXPECT_EQ(budget_->held(), 0u);
}

// A client that sends its next request while the first waits is there: both are answered once
// the first goes in.
TEST_F(DanfeBudget, AClientThatSendsItsNextRequestMeanwhileIsServed) {
  constexpr std::size_t kWaiting = 200 * 1024;
  auto running = post_bytes(kBudget);
  ASSERT_TRUE(renders_.entered(1));
  boost::asio::io_context io;
  boost::asio::ip::tcp::socket client(io);
  client.connect({boost::asio::ip::make_address("127.0.0.1"), server_->port()});
  const std::string body(kWaiting, 'x');
  boost::asio::write(client, boost::asio::buffer("POST " + std::string(kPath) +
                                                 " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                                                 std::to_string(body.size()) + "\r\n\r\n" + body));
  ASSERT_TRUE(eventually([&] { return budget_->waiting() == 1; }));
  boost::asio::write(client, boost::asio::buffer(std::string(
                                 "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")));
  // Answers on fresh connections of both loops: each loop has seen the waiting client's bytes.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(http_request(server_->port(), "GET", "/health").body(), R"({"status":"ok"})");
  EXPECT_EQ(budget_->waiting(), 1u);

  renders_.release_all();
  expect_answered(running, 200);
  boost::beast::flat_buffer buffer;
  HttpResponse pdf;
  boost::beast::http::read(client, buffer, pdf);
  EXPECT_EQ(pdf.result_int(), 200);
  EXPECT_EQ(pdf.body(), std::to_string(kWaiting));
  HttpResponse health;
  boost::beast::http::read(client, buffer, health);
  EXPECT_EQ(health.body(), R"({"status":"ok"})");
}

class DanfeWaitBound : public DanfeBudget {
 protected:
  DanfeWaitBound() : DanfeBudget({{"FISCAL_DOCUMENTS_DANFE_WAIT_SECONDS", "1"}}) {}
};

// A render whose bytes do not come within the bound is refused and gives back its place; the
// one that holds the budget goes on.
TEST_F(DanfeWaitBound, ARenderThatWaitsPastTheBoundIsAnswered503) {
  auto running = post_bytes(kBudget);
  ASSERT_TRUE(renders_.entered(1));
  auto waiting = post_bytes(kBudget / 2);
  ASSERT_EQ(waiting.wait_for(30s), std::future_status::ready);
  const HttpResponse& refused = waiting.get();
  EXPECT_EQ(refused.result_int(), 503);
  EXPECT_EQ(refused[boost::beast::http::field::content_type], "text/plain; charset=utf-8");
  EXPECT_EQ(refused.body(),
            "Servidor ocupado: o DANFE esperou 1 s sem vez para ser gerado; tente novamente.");
  EXPECT_EQ(budget_->waiting(), 0u);
  EXPECT_EQ(budget_->held(), kBudget);

  renders_.release_all();
  expect_answered(running, 200);
  EXPECT_EQ(renders_.entries().size(), 1u);
  EXPECT_EQ(budget_->held(), 0u);
}

}  // namespace
