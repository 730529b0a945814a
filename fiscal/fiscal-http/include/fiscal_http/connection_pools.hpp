#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "fiscal_http/tls_trust.hpp"

namespace fiscal::http {

// How many connections are kept for peers that see a client certificate, and for how long.
struct ConnectionLimits {
  // Open at once per key (peer, proxy, trust set and identity); more requests wait their turn.
  std::size_t per_key = 16;
  // Open at once over every key; an idle pool is closed to make room for another key.
  std::size_t in_all = 64;
  // A pool none of whose connections was used for this long is closed, and a connection idle
  // this long is not reused; below the usual keep-alive of the peers (about 60 s), so that the
  // connection is ours to close and a request rarely meets one the peer is closing.
  std::chrono::milliseconds idle{50'000};
};

struct ConnectionPools;

// The connections kept for one key: curl's connection and TLS session caches of a share handle
// of their own, so that no connection or session made for one identity is offered to another.
struct ConnectionPool {
  CURLSH* share = nullptr;
  // The anchors the key names by address: held so that the address names no other set, and so
  // that a kept connection's verification callback never outlives them.
  std::shared_ptr<const TlsTrust> trust;
  ConnectionPools* owner = nullptr;
  std::size_t in_flight = 0;
  std::size_t open_sockets = 0;
  std::chrono::steady_clock::time_point last_used;
};

// What a transfer on a kept connection counts of its own attempts: curl sends a request again
// when the kept connection it rode dies before any reply byte, and that is allowed once, on a
// new connection.
struct PooledUse {
  ConnectionPool* pool = nullptr;
  std::size_t sockets_opened = 0;
  std::size_t sockets_at_last_attempt = 0;
  int attempts = 0;
  bool retry_wanted = false;  // a second attempt was about to ride another kept connection
  bool retried = false;       // the one retry on a new connection was made
};

// The pools of the loop thread. Nothing here is safe from another thread except the counters.
struct ConnectionPools {
  explicit ConnectionPools(ConnectionLimits limits) : limits(limits) {}
  ~ConnectionPools() { close_all(); }
  ConnectionPools(const ConnectionPools&) = delete;
  ConnectionPools& operator=(const ConnectionPools&) = delete;

  // The pool of the key, made now if there is none; null when curl cannot make its caches.
  ConnectionPool* pool_for(const std::string& key, std::shared_ptr<const TlsTrust> trust,
                           std::chrono::steady_clock::time_point now);
  // Whether a transfer may start on the pool now (the pool counts it when it does); closes idle
  // pools of other keys when the connections in all are at the cap and this pool has none idle.
  bool may_start(ConnectionPool& pool);
  // Points the transfer at the pool's caches and counts its sockets.
  void start(PooledUse& use, CURL* easy);
  void finished(ConnectionPool& pool, std::chrono::steady_clock::time_point now);
  // Closes the pools idle for the idle bound; returns when the next one would be due.
  std::optional<std::chrono::steady_clock::time_point> close_idle(
      std::chrono::steady_clock::time_point now);
  void close_all();

  ConnectionLimits limits;
  std::size_t in_flight = 0;
  // Sockets open in every pool (a connection, or an attempt at one); read from any thread.
  std::atomic<std::size_t> open_sockets{0};

 private:
  void close(std::unordered_map<std::string, std::unique_ptr<ConnectionPool>>::iterator pool);
  bool close_one_idle_pool(const ConnectionPool& spared);

  std::unordered_map<std::string, std::unique_ptr<ConnectionPool>> pools_;
};

}  // namespace fiscal::http
