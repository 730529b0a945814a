#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <functional>
#include <string_view>

#include "engine/app_state.hpp"
#include "engine/log.hpp"
#include "engine/saturating_wait.hpp"

namespace engine {

// What the cycle does besides talking to the backend: where its lines go, how it waits, and
// how long one branch consult may take. Tests put a transcript and a scripted clock here.
struct AutoNfeHooks {
  std::function<void(std::string_view)> write_line = log_line;
  std::function<boost::asio::awaitable<void>(std::chrono::steady_clock::duration)> wait = wait_for;
  // Generous, so that a slow branch still finishes, yet a backend that never answers cannot
  // hold the cycle for ever.
  std::chrono::milliseconds consult_bound = std::chrono::minutes(30);
};

// Writes the disabled line and returns, or starts the cycle as a detached task on `executor`
// and returns at once.
void start_auto_nfe(AppState state, boost::asio::any_io_executor executor, AutoNfeHooks hooks = {});

// The cycle itself: never returns.
boost::asio::awaitable<void> auto_nfe_loop(AppState state, AutoNfeHooks hooks);

}  // namespace engine
