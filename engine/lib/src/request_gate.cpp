#include "engine/request_gate.hpp"

namespace engine {

// Both sides use sequentially consistent order: a request counted before close() is seen by the
// server's wait, and one counted after it sees the gate closed and leaves at once.
bool RequestGate::enter() {
  in_flight_.fetch_add(1);
  if (!closed_.load()) return true;
  in_flight_.fetch_sub(1);
  return false;
}

void RequestGate::leave() {
  in_flight_.fetch_sub(1);
}

void RequestGate::close() {
  closed_.store(true);
}

bool RequestGate::closed() const {
  return closed_.load();
}

std::size_t RequestGate::in_flight() const {
  return in_flight_.load();
}

}  // namespace engine
