#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <memory>

#include "engine/http_session.hpp"
#include "engine/request_gate.hpp"

namespace engine {

// Owns the listening socket and accepting. Each connection is served on the executor that the
// chooser picks (the engine hands out its one-thread loops in turn); without a chooser, on a
// strand of the listener's own executor. The gate it shares with them lets the server stop
// cleanly.
class Listener {
 public:
  static fiscal::Result<Listener, boost::system::error_code> bind(
      asio::any_io_executor executor, const asio::ip::tcp::endpoint& endpoint);

  asio::ip::tcp::endpoint local_endpoint(boost::system::error_code& ec) const {
    return acceptor_.local_endpoint(ec);
  }

  // Picks the executor that serves the next connection.
  using ExecutorChooser = std::function<asio::any_io_executor()>;

  // Accepts until the listening socket itself fails (that error is returned) or stop() is
  // called (no error); a failed accept only pauses it.
  asio::awaitable<boost::system::error_code> run(std::shared_ptr<const Router> router,
                                                 ConnectionTimeouts timeouts = {},
                                                 ExecutorChooser choose_executor = {});

  // Closes the listening socket, so that new connections are refused at connect, and the gate,
  // so that connections end once their current request is answered; `emptied` runs as the gate
  // says. Call it on the listener's executor.
  void stop(std::function<void()> emptied = {});
  const RequestGate& gate() const { return *gate_; }

 private:
  explicit Listener(asio::ip::tcp::acceptor acceptor)
      : acceptor_(std::move(acceptor)), gate_(std::make_shared<RequestGate>()) {}
  asio::ip::tcp::acceptor acceptor_;
  std::shared_ptr<RequestGate> gate_;
};

// "Address already in use (os error 98)": the system's message and its code.
std::string os_error_text(const boost::system::error_code& ec);

}  // namespace engine
