#include "fiscal_http/curl_multi_loop.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "fake_backend.hpp"
#include "fiscal_http/http_transport.hpp"

namespace {

using namespace std::chrono_literals;
using fiscal::http::CurlMultiLoop;
using fiscal::http::TransferOutcome;
using test_support::BackendReply;
using test_support::FakeBackend;

// What a transfer's callback saw, and on which thread it ran.
struct Completion {
  TransferOutcome outcome;
  std::thread::id thread;
};

class CurlLoop : public ::testing::Test {
 protected:
  // Hands the loop a GET of `path` and returns what its callback will see.
  std::future<Completion> get(const std::string& path) {
    fiscal::http::HttpRequest request;
    request.method = "GET";
    request.url = backend_.base_url() + path;
    auto transfer = fiscal::http::prepare_transfer({}, std::move(request));
    EXPECT_TRUE(transfer);
    auto done = std::make_shared<std::promise<Completion>>();
    auto seen = done->get_future();
    (*transfer)->on_done = [done](TransferOutcome outcome) {
      done->set_value({std::move(outcome), std::this_thread::get_id()});
    };
    loop_->perform(std::move(*transfer));
    return seen;
  }

  static Completion wait(std::future<Completion>& pending) {
    EXPECT_EQ(pending.wait_for(30s), std::future_status::ready);
    return pending.get();
  }

  FakeBackend backend_;
  std::shared_ptr<CurlMultiLoop> loop_ = CurlMultiLoop::start().value();
};

// Transfers that end in another order than they began each get their own answer.
TEST_F(CurlLoop, EachFinishedTransferGetsItsOwnOutcome) {
  backend_.reply_with([](const test_support::BackendRequest& request) {
    BackendReply reply = BackendReply::json(200, "\"" + request.target + "\"");
    if (request.target == "/first") reply.delay = 300ms;
    return reply;
  });
  std::vector<std::future<Completion>> pending;
  const std::vector<std::string> paths = {"/first", "/second", "/third", "/fourth"};
  for (const auto& path : paths) pending.push_back(get(path));
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const Completion done = wait(pending[i]);
    EXPECT_EQ(done.outcome.code, CURLE_OK) << paths[i];
    EXPECT_EQ(done.outcome.status, 200) << paths[i];
    EXPECT_EQ(done.outcome.body, "\"" + paths[i] + "\"");
    EXPECT_NE(done.thread, std::this_thread::get_id());
  }
}

// Stopping ends what is still running as aborted, on the loop's thread; a transfer handed over
// afterwards ends the same way at once, on the caller's thread.
TEST_F(CurlLoop, StopAbortsRunningTransfersAndLaterOnes) {
  backend_.reply_with([](const auto&) { return BackendReply::hang(); });
  std::vector<std::future<Completion>> running;
  for (int i = 0; i < 3; ++i) running.push_back(get("/hangs"));
  ASSERT_TRUE(backend_.wait_for_requests(3, 30s));
  loop_->stop();
  for (auto& pending : running) {
    const Completion done = wait(pending);
    EXPECT_EQ(done.outcome.code, CURLE_ABORTED_BY_CALLBACK);
    EXPECT_FALSE(done.outcome.error.empty());
    EXPECT_NE(done.thread, std::this_thread::get_id());
  }

  auto late = get("/late");
  ASSERT_EQ(late.wait_for(0s), std::future_status::ready);
  const Completion done = late.get();
  EXPECT_EQ(done.outcome.code, CURLE_ABORTED_BY_CALLBACK);
  EXPECT_EQ(done.thread, std::this_thread::get_id());
  loop_->stop();  // a second stop does nothing
  EXPECT_EQ(backend_.requests().size(), 3u);
}

}  // namespace
