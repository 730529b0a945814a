#pragma once

#include <functional>
#include <memory>

#include "engine/app_state.hpp"
#include "engine/environment.hpp"
#include "engine/http_session.hpp"
#include "engine/router.hpp"
#include "engine/runtime.hpp"

namespace test_support {

// The engine's HTTP server on a runtime of its own, on a free loopback port, with the router the
// test builds from the state on that runtime; served until the object is dropped.
class InProcessServer {
 public:
  using RouterFactory = std::function<std::shared_ptr<const engine::Router>(engine::AppState)>;

  struct Options {
    unsigned loops = 2;
    unsigned workers = 2;
    engine::ConnectionTimeouts timeouts = {};
    std::chrono::steady_clock::duration drain_bound = std::chrono::seconds(10);
    fiscal::http::ConnectionLimits kept_connections = {};
    std::shared_ptr<const engine::Environment> env = std::make_shared<engine::MapEnvironment>();
  };

  explicit InProcessServer(const RouterFactory& make_router, Options options);
  explicit InProcessServer(const RouterFactory& make_router)
      : InProcessServer(make_router, Options{}) {}

  unsigned short port() const { return port_; }
  // The state the router was built from.
  const engine::AppState& state() const { return state_; }
  engine::Runtime& runtime() { return *runtime_; }

 private:
  std::unique_ptr<engine::Runtime> runtime_;
  engine::AppState state_;
  unsigned short port_ = 0;
};

}  // namespace test_support
