#include "engine/byte_budget.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/strand.hpp>
#include <boost/system/system_error.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/app_state.hpp"

namespace {

namespace asio = boost::asio;
using engine::ByteBudget;

// One take on `io`, its lease kept until the test drops it.
struct Taker {
  std::optional<ByteBudget::Lease> lease;
  std::exception_ptr failure;
};

std::shared_ptr<Taker> take_on(asio::io_context& io, ByteBudget& budget, std::size_t bytes,
                               asio::cancellation_slot slot = {}) {
  auto taker = std::make_shared<Taker>();
  asio::co_spawn(
      io,
      [&budget, bytes, taker]() -> asio::awaitable<void> {
        taker->lease.emplace(co_await budget.take(bytes));
      },
      asio::bind_cancellation_slot(
          slot, [taker](std::exception_ptr failure) { taker->failure = failure; }));
  io.poll();
  io.restart();
  return taker;
}

void drop(asio::io_context& io, const std::shared_ptr<Taker>& taker) {
  taker->lease.reset();
  io.poll();
  io.restart();
}

TEST(ByteBudget, TakersGoInInTheOrderTheyAskedAndALargerOneAlone) {
  asio::io_context io;
  const auto budget = ByteBudget::create(10);
  const auto first = take_on(io, *budget, 6);
  const auto large = take_on(io, *budget, 8);
  // It would fit beside the first, but a large one before it is not passed over.
  const auto small = take_on(io, *budget, 2);
  EXPECT_TRUE(first->lease);
  EXPECT_FALSE(large->lease);
  EXPECT_FALSE(small->lease);
  EXPECT_EQ(budget->waiting(), 2u);

  drop(io, first);
  EXPECT_TRUE(large->lease);
  EXPECT_TRUE(small->lease);
  EXPECT_EQ(budget->held(), 10u);

  const auto huge = take_on(io, *budget, 15);
  drop(io, large);
  EXPECT_FALSE(huge->lease) << "it goes in only once nothing else is held";
  drop(io, small);
  EXPECT_TRUE(huge->lease);
  EXPECT_EQ(budget->held(), 15u);
  // Nothing fits beside one that holds more than the budget.
  const auto after = take_on(io, *budget, 1);
  EXPECT_FALSE(after->lease);
  drop(io, huge);
  EXPECT_TRUE(after->lease);
  drop(io, after);
  EXPECT_EQ(budget->held(), 0u);
}

// However a waiter ends without resuming into its lease, what it had goes back: its place in
// the queue, or the bytes granted to it before it could resume. A loop that stops is never
// resumed into, and it may be destroyed before the bytes come back.
TEST(ByteBudget, AWaiterThatEndsUnservedGivesBackItsPlaceOrItsGrant) {
  enum class End { LoopDestroyedWhileQueued, LoopDestroyedOnceGranted, WaitCancelled };
  for (const End end :
       {End::LoopDestroyedWhileQueued, End::LoopDestroyedOnceGranted, End::WaitCancelled}) {
    SCOPED_TRACE(static_cast<int>(end));
    asio::io_context io;
    const auto budget = ByteBudget::create(10);
    auto holder = take_on(io, *budget, 10);
    auto waiter_loop = std::make_unique<asio::io_context>();
    asio::cancellation_signal cancel;
    const auto waiter = take_on(*waiter_loop, *budget, 5, cancel.slot());
    ASSERT_EQ(budget->waiting(), 1u);

    switch (end) {
      case End::LoopDestroyedWhileQueued:
        waiter_loop.reset();
        EXPECT_EQ(budget->waiting(), 0u);
        break;
      case End::LoopDestroyedOnceGranted:
        drop(io, holder);
        EXPECT_EQ(budget->held(), 5u);
        waiter_loop.reset();
        break;
      case End::WaitCancelled:
        cancel.emit(asio::cancellation_type::terminal);
        waiter_loop->poll();
        ASSERT_TRUE(waiter->failure);
        EXPECT_THROW(std::rethrow_exception(waiter->failure), boost::system::system_error);
        EXPECT_EQ(budget->waiting(), 0u);
        break;
    }
    EXPECT_FALSE(waiter->lease);
    drop(io, holder);
    EXPECT_EQ(budget->held(), 0u);
    // The whole budget is there for the next one.
    const auto next = take_on(io, *budget, 10);
    EXPECT_TRUE(next->lease);
  }
}

// Takers that take and give back in turn on a loop that two threads run: each grant reaches its
// taker, whichever thread makes it and however soon after the taker joined the queue, so every
// round ends. Strands, which run one handler at a time, are the other case.
TEST(ByteBudget, TakersOnALoopOfManyThreadsAreAllWoken) {
  constexpr int kTakers = 4;
  constexpr int kRounds = 20'000;
  for (const bool on_strands : {false, true}) {
    SCOPED_TRACE(on_strands ? "strands" : "the loop itself");
    asio::io_context io;
    const auto budget = ByteBudget::create(1);
    std::atomic<int> done{0};
    for (int t = 0; t < kTakers; ++t) {
      const asio::any_io_executor executor =
          on_strands ? asio::any_io_executor(asio::make_strand(io)) : io.get_executor();
      asio::co_spawn(
          executor,
          [&budget, &done]() -> asio::awaitable<void> {
            for (int round = 0; round < kRounds; ++round) {
              const ByteBudget::Lease lease = co_await budget->take(1);
            }
            ++done;
          },
          asio::detached);
    }
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) threads.emplace_back([&io] { io.run(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (done.load() < kTakers && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(done.load(), kTakers)
        << budget->waiting() << " waiting, " << budget->held() << " held";
    io.stop();
    for (auto& thread : threads) thread.join();
  }
}

TEST(DanfeBudgetSetting, MiBOfTheEnvironmentOrTheDefault) {
  constexpr std::size_t kMiB = 1 << 20;
  const struct {
    const char* value;
    std::size_t bytes;
  } cases[] = {
      {nullptr, engine::kDefaultDanfeBudgetMib * kMiB},
      {" +3 ", 3 * kMiB},
      {"0", engine::kDefaultDanfeBudgetMib * kMiB},
      {"1.5", engine::kDefaultDanfeBudgetMib * kMiB},
      // 2^44 MiB, beyond what bytes can count: no bound, never one wrapped round to nothing.
      {"17592186044416", SIZE_MAX >> 20 << 20},
      // Around 2^64 MiB, where the number itself no longer fits in 64 bits.
      {"18446744073709551615", SIZE_MAX >> 20 << 20},
      {"18446744073709551616", SIZE_MAX >> 20 << 20},
      {"99999999999999999999999", SIZE_MAX >> 20 << 20},
  };
  for (const auto& c : cases) {
    engine::MapEnvironment env;
    if (c.value) env.set("FISCAL_DOCUMENTS_DANFE_BUDGET_MIB", c.value);
    EXPECT_EQ(engine::danfe_budget_bytes(env), c.bytes) << (c.value ? c.value : "unset");
  }
}

TEST(DanfeWaitSetting, SecondsOfTheEnvironmentOrTheDefault) {
  using std::chrono::seconds;
  const struct {
    const char* value;
    std::chrono::steady_clock::duration wait;
  } cases[] = {
      {nullptr, seconds(90)},
      {" +5 ", seconds(5)},
      {"0", seconds(90)},
      {"1.5", seconds(90)},
      {"18446744073709551616", std::chrono::steady_clock::duration::max()},
  };
  for (const auto& c : cases) {
    engine::MapEnvironment env;
    if (c.value) env.set("FISCAL_DOCUMENTS_DANFE_WAIT_SECONDS", c.value);
    EXPECT_EQ(engine::danfe_wait_length(env), c.wait) << (c.value ? c.value : "unset");
  }
}

}  // namespace
