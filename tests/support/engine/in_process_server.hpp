#pragma once

#include <boost/asio/io_context.hpp>
#include <memory>
#include <thread>
#include <vector>

#include "engine/http_session.hpp"
#include "engine/router.hpp"

namespace test_support {

// The engine's HTTP server with a router of the test's choosing, on a free loopback port,
// served by a few threads until the object is dropped.
class InProcessServer {
 public:
  explicit InProcessServer(std::shared_ptr<const engine::Router> router, unsigned threads = 2,
                           engine::ConnectionTimeouts timeouts = {});
  ~InProcessServer();

  unsigned short port() const { return port_; }

 private:
  boost::asio::io_context io_;
  unsigned short port_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace test_support
