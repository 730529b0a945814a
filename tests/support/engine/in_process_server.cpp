/*
 * Brings up a complete engine server inside the test process. The runtime comes first, then the
 * state built on its workers and transfers, then the router made from that state; the runtime
 * starts last, once the port is bound. A step that fails throws std::runtime_error with its name
 * and the reported error.
 */
#include "in_process_server.hpp"

#include <stdexcept>

namespace test_support {

InProcessServer::InProcessServer(const RouterFactory& make_router, Options options) {
  auto runtime = engine::Runtime::create({.io_loops = options.loops,
                                          .workers = options.workers,
                                          .drain_bound = options.drain_bound,
                                          .kept_connections = options.kept_connections});
  if (!runtime) throw std::runtime_error("runtime: " + runtime.error());
  runtime_ = std::move(*runtime);
  const auto& transfers = runtime_->transfers();
  if (!transfers) throw std::runtime_error("transfers: " + transfers.error().display());
  state_ = engine::build_app_state(options.env, runtime_->workers(), *transfers);
  // Port 0 has the system choose a free port, so the real number is known only from the bound
  // endpoint below.
  const boost::asio::ip::tcp::endpoint any_port{boost::asio::ip::make_address("127.0.0.1"), 0};
  auto bound = runtime_->serve(any_port, make_router(state_), options.timeouts);
  if (!bound) throw std::runtime_error("bind failed: " + bound.error().message());
  port_ = bound->port();
  runtime_->start();
}

}  // namespace test_support
