#pragma once

#include <atomic>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <memory>
#include <vector>

namespace engine {

// The engine's runtime: one event loop per thread, each connection pinned to one loop, so a
// connection's steps never need a strand or a lock. What the loops do share is the router and
// the state (read-only but for the atomic counters), the request gate's two atomics and the
// transfer loop.
class IoPool {
 public:
  explicit IoPool(unsigned threads);

  boost::asio::io_context& main_context() { return *contexts_.front(); }
  // The loop for the next connection, in turn.
  boost::asio::any_io_executor next_executor();
  // Runs every loop, the first on the calling thread and the others on threads of their own,
  // until stop(); returns once every loop has ended.
  void run();
  // Releases the loops' work guards and ends every loop, whatever it still waits for; call it
  // from one thread at a time. What was still pending is dropped when the pool is destroyed.
  void stop();

 private:
  using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
  std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
  // Each loop keeps running while it waits for connections to be handed to it.
  std::vector<WorkGuard> guards_;
  std::atomic<std::size_t> next_{0};
};

}  // namespace engine
