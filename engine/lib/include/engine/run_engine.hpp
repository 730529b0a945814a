#pragma once

#include <boost/asio/io_context.hpp>

#include "engine/environment.hpp"

namespace engine {

// Settles the listen address, builds the shared state and the router, binds and serves on
// `threads` threads of `io`. Start-up and server failures write their line and end the
// process with exit code 1; it returns 0 only if the server ends without an error.
int run_engine(const Environment& env, boost::asio::io_context& io, unsigned threads);

}  // namespace engine
