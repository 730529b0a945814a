#include "engine/saturating_wait.hpp"

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Timers are armed a day at a time so that no deadline arithmetic inside the runtime sees a
// value near the clock's limit.
constexpr Clock::duration kLongestTimer = std::chrono::hours(24);

}  // namespace

Clock::duration saturating_wait_length(std::uint64_t count, std::uint64_t unit_seconds) {
  using std::chrono::seconds;
  const auto longest = static_cast<std::uint64_t>(
      std::chrono::duration_cast<seconds>(Clock::duration::max()).count());
  if (unit_seconds != 0 && count > longest / unit_seconds) return Clock::duration::max();
  return std::chrono::duration_cast<Clock::duration>(
      seconds(static_cast<seconds::rep>(count * unit_seconds)));
}

boost::asio::awaitable<void> wait_for(Clock::duration length) {
  const auto now = Clock::now();
  const auto deadline =
      length >= Clock::time_point::max() - now ? Clock::time_point::max() : now + length;
  boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor);
  for (auto left = deadline - now; left > Clock::duration::zero(); left = deadline - Clock::now()) {
    timer.expires_after(std::min(left, kLongestTimer));
    co_await timer.async_wait(boost::asio::use_awaitable);
  }
}

}  // namespace engine
