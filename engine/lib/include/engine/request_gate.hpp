#pragma once

#include <atomic>
#include <cstddef>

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
  void close();
  bool closed() const;
  std::size_t in_flight() const;

 private:
  std::atomic<bool> closed_{false};
  std::atomic<std::size_t> in_flight_{0};
};

}  // namespace engine
