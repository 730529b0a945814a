#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace engine {

// Lets the server stop cleanly. A connection passes the gate with each request whose header it
// has read and leaves once the answer is written; after close() no request passes, and the
// server waits for the count of those inside to reach zero. Two atomics, no lock: the loops
// never wait on each other here.
class RequestGate {
 public:
  // False once the gate is closed: the request is not served and its connection ends.
  bool enter();
  void leave();
  // `emptied` runs, on the thread of the last request to leave, each time the count falls to
  // zero after the close; it must not block. Only the first close takes effect.
  void close(std::function<void()> emptied = {});
  bool closed() const;
  std::size_t in_flight() const;

 private:
  void count_down();

  std::atomic<bool> closed_{false};
  std::atomic<std::size_t> in_flight_{0};
  // Written once, before closed_ is set; read only by those that saw closed_ set.
  std::function<void()> emptied_;
};

}  // namespace engine
