#pragma once

#include <memory>

#include "engine/environment.hpp"
#include "engine/runtime.hpp"

namespace engine {

// Settles the listen address, builds the shared state and the router, binds and serves on
// `runtime`. Start-up and server failures write their line and end the process with exit code
// 1. SIGTERM or SIGINT stops it cleanly: new connections are refused, requests in flight get
// the runtime's drain bound to finish, and it returns 0.
int run_engine(std::shared_ptr<const Environment> env, Runtime& runtime);

}  // namespace engine
