#pragma once

#include <atomic>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/http_session.hpp"
#include "engine/io_pool.hpp"
#include "engine/listener.hpp"
#include "fiscal_core/result.hpp"
#include "fiscal_http/curl_multi_loop.hpp"

namespace engine {

// The cores this process may run on: a CPU set the operator gave it counts, not the machine's
// total, so threads never outnumber the cores they share.
unsigned usable_cores();

struct RuntimeSettings {
  unsigned io_loops = usable_cores();
  // Certificate archives and documents; at least two, so that one long job never holds all.
  unsigned workers = std::max(2u, usable_cores());
  // How long requests in flight may take to finish once the engine is told to stop: a
  // manifestation already sent to SEFAZ gets its answer unless SEFAZ takes longer than this.
  std::chrono::steady_clock::duration drain_bound = std::chrono::seconds(10);
  // The connections kept to SEFAZ per company; they close when the transfer loop stops.
  fiscal::http::ConnectionLimits kept_connections = {};
};

// Everything that runs the engine's work: the I/O loops, the worker threads, the transfer loop
// and the listener. Whoever holds state built on it needs to know nothing of the order in which
// they stop: the destructor ends the loops, lets certificate work finish, ends every transfer
// still open and only then drops what the loops still held.
class Runtime {
 public:
  // Fails when the loops or threads cannot be made. The transfer loop failing is kept apart, to
  // be reported by whoever builds the backend client.
  static fiscal::Result<std::unique_ptr<Runtime>, std::string> create(RuntimeSettings settings);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  IoPool& loops() { return *loops_; }
  const std::shared_ptr<boost::asio::thread_pool>& workers() const { return workers_; }
  // The one transfer loop of the process, or why it could not be started.
  const fiscal::Result<std::shared_ptr<fiscal::http::CurlMultiLoop>>& transfers() const {
    return transfers_;
  }

  // Called once on the main loop if the accept loop ends: with the exception it threw, or with
  // the listening socket's own error (none when the server was shut down).
  using ServerEnd = std::function<void(std::exception_ptr, boost::system::error_code)>;
  // Binds and accepts on the main loop, each connection served on the next loop in turn; returns
  // the address bound. The listener is kept here, so its accept loop never outlives it.
  fiscal::Result<asio::ip::tcp::endpoint, boost::system::error_code> serve(
      const asio::ip::tcp::endpoint& endpoint, std::shared_ptr<const Router> router,
      ConnectionTimeouts timeouts = {}, ServerEnd on_end = {});

  // Runs the loops, the main one on the calling thread, until they end.
  void run();
  // Runs every loop on a thread of its own and returns at once.
  void start();
  // After start(): waits until the loops have ended.
  void wait();
  // Refuses new connections, lets the requests in flight finish within the drain bound, then
  // ends every loop. Safe from any thread.
  void shut_down();
  // Ends every loop at once. Safe from any thread.
  void stop();

 private:
  explicit Runtime(RuntimeSettings settings);
  void begin_drain();
  asio::awaitable<void> drain_then_stop();

  RuntimeSettings settings_;
  std::unique_ptr<IoPool> loops_;
  std::shared_ptr<boost::asio::thread_pool> workers_;
  fiscal::Result<std::shared_ptr<fiscal::http::CurlMultiLoop>> transfers_;
  std::shared_ptr<Listener> listener_;
  std::unique_ptr<asio::steady_timer> drain_wait_;
  // Cleared once the loops have ended: a request dropped with them must not wake the drain.
  std::atomic<bool> wake_drain_{true};
};

}  // namespace engine
