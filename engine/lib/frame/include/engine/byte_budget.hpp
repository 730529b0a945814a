#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

namespace engine {

// Bytes that work in progress may hold at once, shared by every loop, so that what the work
// holds is bounded by this and not by the number of threads that run it. A taker that does not
// fit waits its turn on its own executor, never blocking a thread, and any executor will do (a
// loop run by several threads too); takers are let in in the order they asked, so a large one
// is not passed over for ever, and one larger than the whole budget goes in alone once nothing
// else is held.
class ByteBudget : public std::enable_shared_from_this<ByteBudget> {
 public:
  // What a taker holds; destroying it gives the bytes back and lets in those that then fit.
  class Lease {
   public:
    ~Lease();
    Lease(Lease&& other) noexcept = default;
    Lease& operator=(Lease&&) = delete;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

   private:
    friend class ByteBudget;
    Lease(std::shared_ptr<ByteBudget> budget, std::size_t bytes)
        : budget_(std::move(budget)), bytes_(bytes) {}

    std::shared_ptr<ByteBudget> budget_;
    std::size_t bytes_;
  };

  // Made only as a shared object: a lease keeps its budget.
  static std::shared_ptr<ByteBudget> create(std::size_t capacity);

  // Resumes on the caller's executor once `bytes` fit. A waiter destroyed before it resumes
  // (its loop stopped) gives back its place, or the bytes it had just been granted; one whose
  // wait is cancelled does the same and throws operation_aborted.
  boost::asio::awaitable<Lease> take(std::size_t bytes);

  std::size_t capacity() const { return capacity_; }
  std::size_t held() const;
  std::size_t waiting() const;

 private:
  struct Waiter;
  class Place;

  explicit ByteBudget(std::size_t capacity) : capacity_(capacity) {}
  // One larger than the whole budget, alone, holds more than it.
  bool fits(std::size_t bytes) const {
    return held_ == 0 || (held_ <= capacity_ && bytes <= capacity_ - held_);
  }
  bool grant_or_queue(const std::shared_ptr<Waiter>& waiter);
  boost::asio::awaitable<void> wait_turn(std::shared_ptr<Waiter> waiter);
  bool claim(const std::shared_ptr<Waiter>& waiter);
  void withdraw(const std::shared_ptr<Waiter>& waiter);
  void give_back(std::size_t bytes);
  // Under the lock: grants the queue's head while it fits, and wakes each one granted.
  void grant_queued();

  const std::size_t capacity_;
  // Held only for a few counts and the queue's ends, never across a wait: a loop that takes it
  // never waits for another loop's work.
  mutable std::mutex mutex_;
  std::size_t held_ = 0;
  std::deque<std::shared_ptr<Waiter>> queue_;
};

}  // namespace engine
