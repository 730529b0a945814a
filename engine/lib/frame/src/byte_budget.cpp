#include "engine/byte_budget.hpp"

#include <algorithm>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/system/system_error.hpp>

namespace engine {

namespace asio = boost::asio;

// One taker that waits. Its timer never expires by itself: being granted makes it expire at once.
// The timer is touched only under the budget's lock, from whichever thread grants or waits, so a
// grant that comes before the wait has begun is seen by it, whatever executor the taker is on.
// Shared with the queue, which may outlive the taker.
struct ByteBudget::Waiter {
  Waiter(const asio::any_io_executor& executor, std::size_t wanted)
      : timer(executor, asio::steady_timer::time_point::max()), bytes(wanted) {}

  asio::steady_timer timer;
  const std::size_t bytes;
  // Under the budget's lock.
  bool granted = false;
  bool claimed = false;
};

// A waiter's place while it waits: however the wait ends short of a lease, the place or the
// bytes granted meanwhile go back.
class ByteBudget::Place {
 public:
  Place(ByteBudget& budget, std::shared_ptr<Waiter> waiter)
      : budget_(budget), waiter_(std::move(waiter)) {}
  ~Place() { budget_.withdraw(waiter_); }
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;

 private:
  ByteBudget& budget_;
  std::shared_ptr<Waiter> waiter_;
};

ByteBudget::Lease::~Lease() {
  if (budget_) budget_->give_back(bytes_);
}

std::shared_ptr<ByteBudget> ByteBudget::create(std::size_t capacity) {
  return std::shared_ptr<ByteBudget>(new ByteBudget(capacity));
}

asio::awaitable<ByteBudget::Lease> ByteBudget::take(std::size_t bytes) {
  auto waiter = std::make_shared<Waiter>(co_await asio::this_coro::executor, bytes);
  if (grant_or_queue(waiter)) co_return Lease(shared_from_this(), bytes);
  const Place place(*this, waiter);
  co_await wait_turn(waiter);
  if (!claim(waiter)) throw boost::system::system_error(asio::error::operation_aborted);
  co_return Lease(shared_from_this(), bytes);
}

// The wait begins under the lock: a grant made before it (on another thread, between the queue
// and here) has already set the timer to expire, and one made after finds the wait to cancel.
asio::awaitable<void> ByteBudget::wait_turn(std::shared_ptr<Waiter> waiter) {
  constexpr auto token = asio::as_tuple(asio::use_awaitable);
  co_await asio::async_initiate<decltype(token), void(boost::system::error_code)>(
      [this, &waiter](auto handler) {
        const std::lock_guard lock(mutex_);
        waiter->timer.async_wait(std::move(handler));
      },
      token);
}

std::size_t ByteBudget::held() const {
  const std::lock_guard lock(mutex_);
  return held_;
}

std::size_t ByteBudget::waiting() const {
  const std::lock_guard lock(mutex_);
  return queue_.size();
}

bool ByteBudget::grant_or_queue(const std::shared_ptr<Waiter>& waiter) {
  const std::lock_guard lock(mutex_);
  if (queue_.empty() && fits(waiter->bytes)) {
    held_ += waiter->bytes;
    return true;
  }
  queue_.push_back(waiter);
  return false;
}

bool ByteBudget::claim(const std::shared_ptr<Waiter>& waiter) {
  const std::lock_guard lock(mutex_);
  waiter->claimed = waiter->granted;
  return waiter->claimed;
}

void ByteBudget::withdraw(const std::shared_ptr<Waiter>& waiter) {
  const std::lock_guard lock(mutex_);
  if (waiter->claimed) return;
  if (waiter->granted)
    held_ -= waiter->bytes;
  else
    std::erase(queue_, waiter);
  // A head that leaves may let in those behind it.
  grant_queued();
}

void ByteBudget::give_back(std::size_t bytes) {
  const std::lock_guard lock(mutex_);
  held_ -= bytes;
  grant_queued();
}

// Setting the expiry cancels a wait already begun, and makes one still to begin end at once. The
// waiter resumes on its own executor. One whose loop has stopped is never resumed: its wait is
// dropped with the loop, and the waiter gives the bytes back as it is destroyed.
void ByteBudget::grant_queued() {
  while (!queue_.empty() && fits(queue_.front()->bytes)) {
    const std::shared_ptr<Waiter> next = std::move(queue_.front());
    queue_.pop_front();
    held_ += next->bytes;
    next->granted = true;
    next->timer.expires_at(asio::steady_timer::time_point::min());
  }
}

}  // namespace engine
