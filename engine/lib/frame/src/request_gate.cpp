#include "engine/request_gate.hpp"

namespace engine {

// Both sides use sequentially consistent order: a request counted before close() is seen by the
// server's wait, and one counted after it sees the gate closed and leaves at once.
bool RequestGate::enter() {
  in_flight_.fetch_add(1);
  if (!closed_.load()) return true;
  count_down();
  return false;
}

void RequestGate::leave() {
  count_down();
}

// A request turned away after the close counts down the same way: the wait it made the server
// see must end when it goes.
void RequestGate::count_down() {
  if (in_flight_.fetch_sub(1) == 1 && closed_.load() && emptied_) emptied_();
}

void RequestGate::close(std::function<void()> emptied) {
  if (closed_.load()) return;
  emptied_ = std::move(emptied);
  closed_.store(true);
}

bool RequestGate::closed() const {
  return closed_.load();
}

std::size_t RequestGate::in_flight() const {
  return in_flight_.load();
}

}  // namespace engine
