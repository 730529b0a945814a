#pragma once

#include <atomic>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <memory>
#include <thread>
#include <vector>

namespace engine {

// The engine's event loops: one per thread, each connection pinned to one loop, so a
// connection's steps never need a strand or a lock. What the loops do share is the router and
// the state (read-only but for the atomic counters), the request gate's two atomics and the
// transfer loop.
class IoPool {
 public:
  explicit IoPool(unsigned threads);
  // Ends the loops and waits for their threads.
  ~IoPool();
  IoPool(const IoPool&) = delete;
  IoPool& operator=(const IoPool&) = delete;

  boost::asio::io_context& main_context() { return *contexts_.front(); }
  // The loop for the next connection, in turn.
  boost::asio::any_io_executor next_executor();
  // Runs the first loop on the calling thread and the others on threads of their own, until
  // stop(); returns once every loop has ended.
  void run();
  // Runs every loop on a thread of its own and returns at once.
  void start();
  // Releases the loops' work guards and ends every loop, whatever it still waits for; safe from
  // any thread. What was still pending is dropped when the pool is destroyed.
  void stop();
  // Waits until every loop thread has ended.
  void join();

 private:
  using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
  void start_from(std::size_t first);

  std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
  // Each loop keeps running while it waits for connections to be handed to it.
  std::vector<WorkGuard> guards_;
  std::vector<std::thread> threads_;
  std::atomic<std::size_t> next_{0};
};

}  // namespace engine
