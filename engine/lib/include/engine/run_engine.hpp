#pragma once

#include <memory>

#include "engine/io_pool.hpp"

#include "engine/environment.hpp"

namespace engine {

// Settles the listen address, builds the shared state and the router, binds and serves on the
// loops of `pool`. Start-up and server failures write their line and end the process with exit
// code 1. SIGTERM or SIGINT stops it cleanly: new connections are refused, requests in flight
// get up to 10 s to finish, and it returns 0.
int run_engine(std::shared_ptr<const Environment> env, IoPool& pool);

}  // namespace engine
