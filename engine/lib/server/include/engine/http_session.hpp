#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <memory>

#include "engine/request_gate.hpp"
#include "engine/router.hpp"

namespace engine {

// How long a connection may sit in each phase before it is dropped, so that a slow or idle
// client never holds a connection for ever.
struct ConnectionTimeouts {
  std::chrono::steady_clock::duration idle = std::chrono::seconds(60);  // between requests
  std::chrono::steady_clock::duration header =
      std::chrono::seconds(15);  // first byte to end of header
  std::chrono::steady_clock::duration body = std::chrono::seconds(60);
  std::chrono::steady_clock::duration write = std::chrono::seconds(60);
};

// Serves HTTP/1.1 requests on one connection until it closes, fails or times out. Each request
// passes `gate`; once it is closed, the request being served gets its answer (marked
// Connection: close) and the connection ends.
asio::awaitable<void> serve_connection(asio::ip::tcp::socket socket,
                                       std::shared_ptr<const Router> router,
                                       ConnectionTimeouts timeouts,
                                       std::shared_ptr<RequestGate> gate);

}  // namespace engine
