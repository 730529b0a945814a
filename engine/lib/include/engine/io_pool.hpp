#pragma once

#include <atomic>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/io_context.hpp>
#include <memory>
#include <vector>

namespace engine {

// The engine's runtime: one event loop per thread, each connection pinned to one loop. Loops
// share nothing, so requests never wait on each other's locks.
class IoPool {
 public:
  explicit IoPool(unsigned threads);

  boost::asio::io_context& main_context() { return *contexts_.front(); }
  // The loop for the next connection, in turn.
  boost::asio::any_io_executor next_executor();
  // Runs every loop: the first on the calling thread, the others on threads of their own.
  void run();

 private:
  std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
  std::atomic<std::size_t> next_{0};
};

}  // namespace engine
