#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <memory>

namespace engine {

// One time limit for a connection, whatever phase it is in: once it passes, the socket is
// closed and the operation waiting on it ends with an error. Moving the limit later only
// stores the new time; the timer is set again when it wakes (at most once per limit's length)
// or when the limit moves earlier, so a keep-alive request costs no timer work.
class ConnectionDeadline {
 public:
  using Clock = std::chrono::steady_clock;

  // `socket` must outlive this object.
  explicit ConnectionDeadline(boost::asio::ip::tcp::socket& socket);
  ~ConnectionDeadline();
  ConnectionDeadline(const ConnectionDeadline&) = delete;
  ConnectionDeadline& operator=(const ConnectionDeadline&) = delete;

  void expires_after(Clock::duration limit);
  // No limit, while the connection's handler (not the peer) has the turn.
  void clear();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace engine
