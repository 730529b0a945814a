// Connections to SEFAZ kept per company identity: which connection each request rides, as the
// fake SEFAZ saw it (the client port tells its connections apart, the subject what each was
// shown), and what reaches SEFAZ when a kept connection dies.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "fake_sefaz.hpp"
#include "fiscal_sefaz/client/sefaz_client.hpp"
#include "run_async.hpp"
#include "test_pki/test_pki.hpp"

namespace fiscal::sefaz {
namespace {

using namespace std::chrono_literals;
using test::TestPki;
using test_support::FakeSefaz;
using test_support::RecordedRequest;
using test_support::ScriptedReply;

const TestPki& pki() {
  return TestPki::shared();
}

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class KeptConnections : public ::testing::Test {
 protected:
  void start_loop(http::ConnectionLimits limits) {
    loop_ = http::CurlMultiLoop::start(limits).value();
  }
  void start_fake(int keep_alive_seconds = 60) {
    fake_ = std::make_unique<FakeSefaz>(FakeSefaz::Tls{
        pki().server.certificate, pki().server.key, pki().client_ca_bundle, 0, keep_alive_seconds});
  }

  SefazClient client_for(const test::TestArchive& archive,
                         std::chrono::milliseconds connect_timeout = 30s) {
    SefazClientOptions options;
    options.loop = loop_;
    options.connect_timeout = connect_timeout;
    options.extra_ca_file = pki().ca.certificate.string();
    options.base_url = fake_->base_url();
    const auto bytes = archive.bytes();
    auto client = new_sefaz_http_client(bytes, archive.passphrase, options);
    if (!client) throw std::runtime_error(client.error().display());
    return std::move(*client);
  }

  static Result<std::string> post(const SefazClient& client, std::string body = "<x/>") {
    return test_support::run_async(
        post_soap(client, "https://sefaz.example/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx",
                  "urn:action", std::move(body)));
  }

  // Runs `count` requests from `threads` threads at once; request i is `post_one(i)`.
  static void run_concurrently(int count, int threads, const std::function<void(int)>& post_one) {
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([&] {
        for (int i = next++; i < count; i = next++) post_one(i);
      });
    for (auto& worker : workers) worker.join();
  }

  std::set<int> ports_seen() const {
    std::set<int> ports;
    for (const auto& request : fake_->requests()) ports.insert(request.client_port);
    return ports;
  }

  std::shared_ptr<http::CurlMultiLoop> loop_ = http::CurlMultiLoop::start().value();
  std::unique_ptr<FakeSefaz> fake_;
};

const char kCompanyA[] = "EMPRESA TESTE LTDA";
const char kCompanyB[] = "OUTRA EMPRESA TESTE LTDA";

// Requests of two companies interleaved, eight at a time: every connection presented one
// certificate, and every request arrived on a connection that presented its own company's.
TEST_F(KeptConnections, EachCompanyRidesOnlyConnectionsThatPresentedItsCertificate) {
  start_fake();
  fake_->reply_with([](const RecordedRequest&) {
    std::this_thread::sleep_for(5ms);  // lets requests overlap
    return ScriptedReply{200, "application/soap+xml", "<ok/>", {}};
  });
  const SefazClient company_a = client_for(pki().modern);
  const SefazClient company_b = client_for(pki().other_company_archive);
  std::atomic<int> failures{0};
  run_concurrently(60, 8, [&](int i) {
    const bool a = i % 2 == 0;
    if (!post(a ? company_a : company_b, a ? "<for>A</for>" : "<for>B</for>")) ++failures;
  });
  EXPECT_EQ(failures.load(), 0);

  const auto requests = fake_->requests();
  ASSERT_EQ(requests.size(), 60u);
  std::map<int, std::set<std::string>> subjects_per_connection;
  for (const auto& request : requests) {
    subjects_per_connection[request.client_port].insert(request.client_subject);
    const bool for_a = request.body == "<for>A</for>";
    const std::string expected = for_a ? kCompanyA : kCompanyB;
    EXPECT_NE(request.client_subject.find("CN=" + expected + ":"), std::string::npos)
        << request.body << " arrived on a connection of " << request.client_subject;
  }
  for (const auto& [port, subjects] : subjects_per_connection)
    EXPECT_EQ(subjects.size(), 1u) << "connection from port " << port;
  // Kept, not one a request: eight at a time need at most eight per company.
  EXPECT_LE(subjects_per_connection.size(), 16u);
}

// A hundred requests one after the other ride one connection; once it was idle for the bound,
// the pool is closed and the next request opens a new one.
TEST_F(KeptConnections, OneConnectionForSequentialRequestsAndANewOneAfterTheIdleBound) {
  // Long enough that no request of a loaded machine lets the connection idle out on the way.
  start_loop({.per_key = 16, .in_all = 64, .idle = 1s});
  start_fake();
  const SefazClient client = client_for(pki().modern);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(post(client)) << "request " << i;
  EXPECT_EQ(ports_seen().size(), 1u);
  EXPECT_EQ(loop_->kept_sockets(), 1u);

  ASSERT_TRUE(wait_until([&] { return loop_->kept_sockets() == 0; }, 5s));
  ASSERT_TRUE(post(client));
  EXPECT_EQ(ports_seen().size(), 2u);
}

// Thirty-two at a time for one company open no more than the cap per key; two companies over
// a smaller cap in all never hold more than it open at once, and every request is answered.
TEST_F(KeptConnections, TheCapsHoldUnderConcurrency) {
  struct Case {
    http::ConnectionLimits limits;
    bool two_companies;
    std::size_t most_open;
  };
  const Case cases[] = {
      {{}, false, 16},
      {{.per_key = 4, .in_all = 6, .idle = 50s}, true, 6},
  };
  for (const auto& c : cases) {
    start_loop(c.limits);
    start_fake();
    fake_->reply_with([](const RecordedRequest&) {
      std::this_thread::sleep_for(10ms);
      return ScriptedReply{200, "application/soap+xml", "<ok/>", {}};
    });
    const SefazClient company_a = client_for(pki().modern);
    const SefazClient company_b = client_for(pki().other_company_archive);
    std::atomic<bool> done{false};
    std::size_t most_open = 0;
    std::thread watcher([&] {
      while (!done) {
        most_open = std::max(most_open, loop_->kept_sockets());
        std::this_thread::sleep_for(200us);
      }
    });
    std::atomic<int> failures{0};
    run_concurrently(160, 32, [&](int i) {
      if (!post(c.two_companies && i % 2 == 1 ? company_b : company_a)) ++failures;
    });
    done = true;
    watcher.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_LE(most_open, c.most_open);
    if (!c.two_companies) {
      EXPECT_LE(ports_seen().size(), c.most_open);
    }
    loop_.reset();  // its connections close before the fake goes
    fake_.reset();
  }
}

// A request that finds every connection its key may open busy waits for one no longer than it
// would wait to connect. The fake holds the first request until the second has given up.
TEST_F(KeptConnections, WaitingForABusyPoolIsBoundByTheConnectTimeOut) {
  start_loop({.per_key = 1, .in_all = 64, .idle = 50s});
  start_fake();
  std::atomic<bool> release{false};
  fake_->reply_with([&](const RecordedRequest&) {
    wait_until([&] { return release.load(); }, 20s);
    return ScriptedReply{200, "application/soap+xml", "<ok/>", {}};
  });
  // Both present the same identity, so they share the one connection allowed.
  const SefazClient holding = client_for(pki().modern);
  const SefazClient waiting = client_for(pki().modern, 200ms);
  Result<std::string> held = err(FiscalError::network("not answered"));
  std::thread first([&] { held = post(holding); });
  ASSERT_TRUE(wait_until([&] { return fake_->requests().size() == 1; }, 20s));

  const auto gave_up = post(waiting);
  release = true;
  first.join();
  ASSERT_FALSE(gave_up.ok());
  EXPECT_EQ(gave_up.error().display(),
            "Network error: Connection timed out after 200 milliseconds: every connection "
            "allowed to https://127.0.0.1:" +
                std::to_string(fake_->port()) + " was busy");
  EXPECT_TRUE(held.ok()) << held.error().display();
  EXPECT_EQ(fake_->requests().size(), 1u);
}

// How a kept connection that dies is met: SEFAZ closing it while idle costs nothing; one closed
// after the request was read gets the request once more, on a new connection, and only once;
// once any reply byte arrived the failure is the caller's and nothing is sent again.
TEST_F(KeptConnections, ADeadKeptConnectionIsRetriedOnceOnANewOneAndOnlyBeforeAnyReplyByte) {
  start_fake(/*keep_alive_seconds=*/2);
  const SefazClient client = client_for(pki().modern);
  const auto answered = [](const RecordedRequest&) {
    return ScriptedReply{200, "application/soap+xml", "<ok/>", {}};
  };

  // Closed by SEFAZ while idle: the next request goes once, on a new connection.
  fake_->reply_with(answered);
  ASSERT_TRUE(post(client));
  std::this_thread::sleep_for(2600ms);
  ASSERT_TRUE(post(client));
  auto requests = fake_->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].client_port, requests[1].client_port);

  // Read, then closed without a byte: sent twice, the second time on a new connection.
  std::atomic<int> drops{1};
  fake_->reply_with([&](const RecordedRequest& request) {
    ScriptedReply reply = answered(request);
    reply.drop_connection = drops-- > 0;
    return reply;
  });
  ASSERT_TRUE(post(client));
  requests = fake_->requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[2].client_port, requests[1].client_port);
  EXPECT_NE(requests[3].client_port, requests[2].client_port);

  // Dropped every time: the request went twice and fails.
  fake_->reply_with([&](const RecordedRequest& request) {
    ScriptedReply reply = answered(request);
    reply.drop_connection = true;
    return reply;
  });
  ASSERT_FALSE(post(client).ok());
  ASSERT_FALSE(post(client).ok());  // on a new connection, which is never tried twice
  EXPECT_EQ(fake_->requests().size(), 7u);

  // Broken off after the first reply bytes on a kept connection: the read failure, sent once.
  fake_->reply_with(answered);
  ASSERT_TRUE(post(client));
  const std::size_t before = fake_->requests().size();
  fake_->reply_with([](const RecordedRequest&) {
    return ScriptedReply{200, "application/soap+xml", "<partial", 100};
  });
  const auto broken = post(client);
  ASSERT_FALSE(broken);
  EXPECT_TRUE(broken.error().display().starts_with("Network error: Failed to read response body: "))
      << broken.error().display();
  EXPECT_EQ(fake_->requests().size(), before + 1);
}

// curl's own second attempt would ride another kept connection, which may be as dead as the
// first: it is stopped before sending, and the request goes on a new connection instead.
TEST_F(KeptConnections, TheRetryNeverRidesAnotherKeptConnection) {
  start_fake();
  const SefazClient client = client_for(pki().modern);
  // Two kept connections, both idle: each request is held until both arrived, so the second
  // needed a connection of its own.
  fake_->reply_with([&](const RecordedRequest&) {
    wait_until([&] { return fake_->requests().size() >= 2; }, 20s);
    return ScriptedReply{200, "application/soap+xml", "<ok/>", {}};
  });
  run_concurrently(2, 2, [&](int) { ASSERT_TRUE(post(client)); });
  const std::set<int> kept = ports_seen();
  ASSERT_EQ(kept.size(), 2u);

  std::atomic<int> drops{1};
  fake_->reply_with([&](const RecordedRequest&) {
    ScriptedReply reply{200, "application/soap+xml", "<ok/>", {}};
    reply.drop_connection = drops-- > 0;
    return reply;
  });
  ASSERT_TRUE(post(client));
  const auto requests = fake_->requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_TRUE(kept.contains(requests[2].client_port));
  EXPECT_FALSE(kept.contains(requests[3].client_port)) << "the retry rode a kept connection";
}

// Stopping the loop closes every kept connection.
TEST_F(KeptConnections, StoppingClosesThemAll) {
  start_fake();
  const SefazClient company_a = client_for(pki().modern);
  const SefazClient company_b = client_for(pki().other_company_archive);
  ASSERT_TRUE(post(company_a));
  ASSERT_TRUE(post(company_b));
  EXPECT_EQ(loop_->kept_sockets(), 2u);
  loop_->stop();
  EXPECT_EQ(loop_->kept_sockets(), 0u);
}

}  // namespace
}  // namespace fiscal::sefaz
