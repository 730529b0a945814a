#include "in_process_server.hpp"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <stdexcept>

#include "engine/listener.hpp"

namespace test_support {

InProcessServer::InProcessServer(std::shared_ptr<const engine::Router> router, unsigned threads,
                                 engine::ConnectionTimeouts timeouts) {
  const boost::asio::ip::tcp::endpoint any_port{boost::asio::ip::make_address("127.0.0.1"), 0};
  auto listener = engine::Listener::bind(io_.get_executor(), any_port);
  if (!listener) throw std::runtime_error("bind failed: " + listener.error().message());
  port_ = listener->local_endpoint().port();
  auto owned = std::make_shared<engine::Listener>(std::move(*listener));
  boost::asio::co_spawn(
      io_, [owned, router, timeouts]() { return owned->run(router, timeouts); },
      boost::asio::detached);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { io_.run(); });
}

InProcessServer::~InProcessServer() {
  io_.stop();
  for (auto& thread : threads_) thread.join();
}

}  // namespace test_support
