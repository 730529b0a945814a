#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <memory>

#include "engine/http_session.hpp"

namespace engine {

// Owns the listening socket and accepting; each connection is served on a strand of its own.
class Listener {
 public:
  static fiscal::Result<Listener, boost::system::error_code> bind(
      asio::any_io_executor executor, const asio::ip::tcp::endpoint& endpoint);

  asio::ip::tcp::endpoint local_endpoint() const { return acceptor_.local_endpoint(); }

  // Picks the executor that serves the next connection.
  using ExecutorChooser = std::function<asio::any_io_executor()>;

  // Accepts until the listening socket itself fails; a failed accept only pauses it. Without a
  // chooser, each connection gets a strand of the listener's own executor.
  asio::awaitable<boost::system::error_code> run(std::shared_ptr<const Router> router,
                                                 ConnectionTimeouts timeouts = {},
                                                 ExecutorChooser choose_executor = {});

 private:
  explicit Listener(asio::ip::tcp::acceptor acceptor) : acceptor_(std::move(acceptor)) {}
  asio::ip::tcp::acceptor acceptor_;
};

// "Address already in use (os error 98)": the system's message and its code.
std::string os_error_text(const boost::system::error_code& ec);

}  // namespace engine
