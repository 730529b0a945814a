#pragma once

#include <memory>

#include "engine/io_pool.hpp"

#include "engine/environment.hpp"

namespace engine {

// Settles the listen address, builds the shared state and the router, binds and serves on
// the loops of `pool`. Start-up and server failures write their line and end the
// process with exit code 1; it returns 0 only if the server ends without an error.
int run_engine(std::shared_ptr<const Environment> env, IoPool& pool);

}  // namespace engine
