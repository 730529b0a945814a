#include "engine/runtime.hpp"

#include <sched.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <exception>
#include <thread>

#include "engine/log.hpp"

namespace engine {

unsigned usable_cores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
    return static_cast<unsigned>(CPU_COUNT(&cores));
  return std::max(1u, std::thread::hardware_concurrency());
}

fiscal::Result<std::unique_ptr<Runtime>, std::string> Runtime::create(RuntimeSettings settings) {
  try {
    return std::unique_ptr<Runtime>(new Runtime(settings));
  } catch (const std::exception& failure) {
    return fiscal::err(std::string(failure.what()));
  }
}

Runtime::Runtime(RuntimeSettings settings)
    : settings_(settings),
      loops_(std::make_unique<IoPool>(settings.io_loops)),
      workers_(std::make_shared<boost::asio::thread_pool>(std::max(1u, settings.workers))),
      transfers_(fiscal::http::CurlMultiLoop::start(settings.kept_connections)),
      drain_wait_(std::make_unique<asio::steady_timer>(loops_->main_context())) {}

// The one stop order. The loops end first, so no request moves on; certificate work still
// running finishes (its completion is queued on a loop that no longer runs); every transfer
// still open is ended (likewise); and only then are the loops dropped with the coroutines they
// still held, which let go of the state, the transfer loop and the workers last.
Runtime::~Runtime() {
  loops_->stop();
  loops_->join();
  wake_drain_.store(false);
  workers_->join();
  if (transfers_) (*transfers_)->stop();
  drain_wait_.reset();
  listener_.reset();
  loops_.reset();
}

fiscal::Result<asio::ip::tcp::endpoint, boost::system::error_code> Runtime::serve(
    const asio::ip::tcp::endpoint& endpoint, std::shared_ptr<const Router> router,
    ConnectionTimeouts timeouts, ServerEnd on_end) {
  auto bound = Listener::bind(loops_->main_context().get_executor(), endpoint);
  if (!bound) return fiscal::err(bound.error());
  listener_ = std::make_shared<Listener>(std::move(*bound));
  boost::system::error_code ec;
  const auto local = listener_->local_endpoint(ec);
  if (ec) return fiscal::err(ec);
  // The accept loop holds the listener it runs on.
  asio::co_spawn(
      loops_->main_context(),
      [listener = listener_, router = std::move(router), timeouts, this] {
        return listener->run(router, timeouts, [this] { return loops_->next_executor(); });
      },
      [on_end = std::move(on_end)](std::exception_ptr failure, boost::system::error_code ended) {
        if (on_end) on_end(failure, ended);
      });
  return local;
}

void Runtime::run() {
  loops_->run();
}

void Runtime::start() {
  loops_->start();
}

void Runtime::wait() {
  loops_->join();
}

void Runtime::stop() {
  loops_->stop();
}

// On the main loop itself the listener closes before this returns.
void Runtime::shut_down() {
  asio::dispatch(loops_->main_context(), [this] { begin_drain(); });
}

void Runtime::begin_drain() {
  if (!listener_) {
    stop();
    return;
  }
  // The last request to leave wakes the drain on the main loop; one that leaves before the
  // drain looks is seen by its look.
  listener_->stop([this] {
    if (wake_drain_.load()) asio::post(loops_->main_context(), [this] { drain_wait_->cancel(); });
  });
  asio::co_spawn(loops_->main_context(), drain_then_stop(), asio::detached);
}

asio::awaitable<void> Runtime::drain_then_stop() {
  const RequestGate& gate = listener_->gate();
  drain_wait_->expires_after(settings_.drain_bound);
  // A wake ends the wait early (aborted); the bound passing ends it without an error.
  while (gate.in_flight() > 0) {
    auto [ec] = co_await drain_wait_->async_wait(asio::as_tuple(asio::use_awaitable));
    if (!ec) break;
  }
  if (const std::size_t cut = gate.in_flight(); cut > 0)
    log_line("encerrando com " + std::to_string(cut) + " requisicoes em andamento");
  stop();
}

}  // namespace engine
