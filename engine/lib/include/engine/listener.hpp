#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <memory>

#include "engine/http_session.hpp"

namespace engine {

// Owns the listening socket and accepting; each connection is served on a strand of its own.
class Listener {
 public:
  static fiscal::Result<Listener, boost::system::error_code> bind(
      asio::any_io_executor executor, const asio::ip::tcp::endpoint& endpoint);

  asio::ip::tcp::endpoint local_endpoint() const { return acceptor_.local_endpoint(); }

  // Accepts until the listening socket itself fails; a failed accept only pauses it.
  asio::awaitable<boost::system::error_code> run(std::shared_ptr<const Router> router,
                                                 ConnectionTimeouts timeouts = {});

 private:
  explicit Listener(asio::ip::tcp::acceptor acceptor) : acceptor_(std::move(acceptor)) {}
  asio::ip::tcp::acceptor acceptor_;
};

// "Address already in use (os error 98)": the system's message and its code.
std::string os_error_text(const boost::system::error_code& ec);

}  // namespace engine
