/*
 * Opens a listening TCP socket and turns each accepted connection into a coroutine of its own
 * running serve_connection. The accept loop, the sessions and the stop are tied together by one
 * shared gate: sessions pass their requests through it, and the loop looks at it after each
 * accept. Stopping closes the gate first and the socket second, which is how the loop tells an
 * ordered end from a broken listener.
 */
#include "engine/listener.hpp"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "engine/log.hpp"

namespace engine {
namespace {

constexpr auto kTuple = asio::as_tuple(asio::use_awaitable);

// Errors that would come back on every further accept, because the socket is closed or unusable.
// Other errors are taken as passing, and run() tries again after a pause.
bool is_listener_fatal(const boost::system::error_code& ec) {
  return ec == asio::error::operation_aborted || ec == asio::error::bad_descriptor ||
         ec == asio::error::invalid_argument;
}

std::string exception_text(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& thrown) {
    return thrown.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

std::string os_error_text(const boost::system::error_code& ec) {
  return ec.message() + " (os error " + std::to_string(ec.value()) + ")";
}

fiscal::Result<Listener, boost::system::error_code> Listener::bind(
    asio::any_io_executor executor, const asio::ip::tcp::endpoint& endpoint) {
  // Each step runs only if those before it succeeded, so `ec` keeps the first error; on failure
  // the local acceptor closes its socket as it goes out of scope.
  asio::ip::tcp::acceptor acceptor(executor);
  boost::system::error_code ec;
  acceptor.open(endpoint.protocol(), ec);
  // The same behaviour on every platform: an IPv6 address never takes IPv4 traffic too.
  if (!ec && endpoint.address().is_v6()) acceptor.set_option(asio::ip::v6_only(true), ec);
  // Must come before bind to have an effect: it lets a restarted engine take the port while old
  // connections are still in TIME_WAIT.
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return fiscal::err(ec);
  return Listener(std::move(acceptor));
}

asio::awaitable<boost::system::error_code> Listener::run(std::shared_ptr<const Router> router,
                                                         ConnectionTimeouts timeouts,
                                                         ExecutorChooser choose_executor) {
  // Without a chooser each connection gets its own strand, so its handlers never run at the same
  // time even if several threads run the context.
  if (!choose_executor)
    choose_executor = [this] { return asio::make_strand(acceptor_.get_executor()); };
  asio::steady_timer pause(acceptor_.get_executor());
  for (;;) {
    auto [ec, socket] = co_await acceptor_.async_accept(choose_executor(), kTuple);
    // Looked at before `ec`: the accept aborted by stop() then ends the loop without an error, and
    // a connection accepted just then is closed unserved.
    if (gate_->closed()) co_return boost::system::error_code();
    if (ec) {
      if (is_listener_fatal(ec)) co_return ec;
      // Out of descriptors or memory: give the system a moment instead of spinning.
      pause.expires_after(std::chrono::milliseconds(50));
      co_await pause.async_wait(kTuple);
      continue;
    }
    // Taken before the call below, whose arguments have no fixed order of evaluation and include
    // the move of the socket.
    auto executor = socket.get_executor();
    asio::co_spawn(executor, serve_connection(std::move(socket), router, timeouts, gate_),
                   [](std::exception_ptr failure) {
                     if (failure) log_line("conexao encerrada: " + exception_text(failure));
                   });
  }
}

// Closing the acceptor wakes the accept in run(), which must already find the gate closed. The
// acceptor is not thread-safe, so call this where the accept loop runs.
void Listener::stop(std::function<void()> emptied) {
  gate_->close(std::move(emptied));
  boost::system::error_code ignored;
  acceptor_.close(ignored);
}

}  // namespace engine
