#include "engine/connection_deadline.hpp"

namespace engine {

// Shared with the timer's handler, which may still be queued after the connection ended: it
// only holds a weak reference and does nothing once the state is gone.
struct ConnectionDeadline::State {
  explicit State(boost::asio::ip::tcp::socket& s) : socket(s), timer(s.get_executor()) {}

  boost::asio::ip::tcp::socket& socket;
  boost::asio::steady_timer timer;
  Clock::time_point deadline = Clock::time_point::max();
  // When the timer wakes; max() while it does not wait.
  Clock::time_point armed = Clock::time_point::max();

  static void arm(const std::shared_ptr<State>& state) {
    state->armed = state->deadline;
    state->timer.expires_at(state->deadline);
    state->timer.async_wait([weak = std::weak_ptr<State>(state)](boost::system::error_code ec) {
      if (ec) return;  // set again or ended
      if (auto self = weak.lock()) self->woke(self);
    });
  }

  void woke(const std::shared_ptr<State>& self) {
    armed = Clock::time_point::max();
    if (deadline == Clock::time_point::max()) return;
    if (Clock::now() < deadline) return arm(self);
    deadline = Clock::time_point::max();
    boost::system::error_code ignored;
    socket.close(ignored);
  }
};

ConnectionDeadline::ConnectionDeadline(boost::asio::ip::tcp::socket& socket)
    : state_(std::make_shared<State>(socket)) {}

ConnectionDeadline::~ConnectionDeadline() {
  state_->timer.cancel();
}

void ConnectionDeadline::expires_after(Clock::duration limit) {
  state_->deadline = Clock::now() + limit;
  if (state_->deadline < state_->armed) State::arm(state_);
}

void ConnectionDeadline::clear() {
  state_->deadline = Clock::time_point::max();
}

}  // namespace engine
