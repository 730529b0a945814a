#include "fiscal_http/connection_pools.hpp"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace fiscal::http {
namespace {

// Every socket a pooled transfer opens is counted in its pool, and stays counted until curl
// closes it, whenever that is: with the transfer, when the pool is pruned, or when it closes.
curl_socket_t open_counted_socket(void* user, curlsocktype, curl_sockaddr* address) {
  auto* use = static_cast<PooledUse*>(user);
  const int socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (socket < 0) return CURL_SOCKET_BAD;
  ++use->sockets_opened;
  ++use->pool->open_sockets;
  ++use->pool->owner->open_sockets;
  return socket;
}

// curl keeps the closing callback and its data with the connection, so this runs with the pool
// the connection was made in, even after the transfer that made it is gone.
int close_counted_socket(void* user, curl_socket_t socket) {
  auto* pool = static_cast<ConnectionPool*>(user);
  --pool->open_sockets;
  --pool->owner->open_sockets;
  return ::close(socket);
}

// Called just before each attempt sends the request. curl makes a second attempt only when the
// kept connection of the first died before any reply byte arrived; another kept connection may
// be as dead, so only a new one is allowed, and only once.
int check_attempt(void* user, char*, char*, int, int) {
  auto* use = static_cast<PooledUse*>(user);
  ++use->attempts;
  const bool on_new_connection = use->sockets_opened > use->sockets_at_last_attempt;
  use->sockets_at_last_attempt = use->sockets_opened;
  if (use->attempts == 1 || on_new_connection) return CURL_PREREQFUNC_OK;
  use->retry_wanted = !use->retried;
  return CURL_PREREQFUNC_ABORT;
}

}  // namespace

ConnectionPool* ConnectionPools::pool_for(const std::string& key,
                                          std::shared_ptr<const TlsTrust> trust,
                                          std::chrono::steady_clock::time_point now) {
  if (const auto found = pools_.find(key); found != pools_.end()) return found->second.get();
  // All of the loop's transfers run on its one thread: the share needs no locks.
  CURLSH* share = curl_share_init();
  if (share == nullptr ||
      curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) != CURLSHE_OK ||
      curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) != CURLSHE_OK) {
    if (share != nullptr) curl_share_cleanup(share);
    return nullptr;
  }
  auto pool = std::make_unique<ConnectionPool>();
  pool->share = share;
  pool->trust = std::move(trust);
  pool->owner = this;
  pool->last_used = now;
  return pools_.emplace(key, std::move(pool)).first->second.get();
}

bool ConnectionPools::may_start(ConnectionPool& pool) {
  if (pool.in_flight >= limits.per_key || in_flight >= limits.in_all) return false;
  const bool has_idle = pool.open_sockets > pool.in_flight;
  if (has_idle || open_sockets.load() < limits.in_all) return true;
  while (open_sockets.load() >= limits.in_all)
    if (!close_one_idle_pool(pool)) return false;
  return true;
}

void ConnectionPools::start(PooledUse& use, CURL* easy) {
  ConnectionPool& pool = *use.pool;
  ++pool.in_flight;
  ++in_flight;
  curl_easy_setopt(easy, CURLOPT_SHARE, pool.share);
  curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, open_counted_socket);
  curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &use);
  curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, close_counted_socket);
  curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, &pool);
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, check_attempt);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, &use);
  const auto idle_seconds = std::max<long>(1, static_cast<long>(limits.idle.count() / 1000));
  curl_easy_setopt(easy, CURLOPT_MAXAGE_CONN, idle_seconds);
}

void ConnectionPools::finished(ConnectionPool& pool, std::chrono::steady_clock::time_point now) {
  --pool.in_flight;
  --in_flight;
  pool.last_used = now;
}

std::optional<std::chrono::steady_clock::time_point> ConnectionPools::close_idle(
    std::chrono::steady_clock::time_point now) {
  std::optional<std::chrono::steady_clock::time_point> next;
  for (auto pool = pools_.begin(); pool != pools_.end();) {
    const auto due = pool->second->last_used + limits.idle;
    if (pool->second->in_flight == 0 && due <= now) {
      close(pool++);
      continue;
    }
    if (pool->second->in_flight == 0 && (!next || due < *next)) next = due;
    ++pool;
  }
  return next;
}

void ConnectionPools::close_all() {
  while (!pools_.empty()) close(pools_.begin());
}

// The share is cleaned up first: its connections close, each through the pool's counting
// callback, so the pool goes only after them.
void ConnectionPools::close(
    std::unordered_map<std::string, std::unique_ptr<ConnectionPool>>::iterator pool) {
  curl_share_cleanup(pool->second->share);
  pools_.erase(pool);
}

bool ConnectionPools::close_one_idle_pool(const ConnectionPool& spared) {
  auto oldest = pools_.end();
  for (auto pool = pools_.begin(); pool != pools_.end(); ++pool) {
    const ConnectionPool& candidate = *pool->second;
    if (&candidate == &spared || candidate.in_flight != 0 || candidate.open_sockets == 0) continue;
    if (oldest == pools_.end() || candidate.last_used < oldest->second->last_used) oldest = pool;
  }
  if (oldest == pools_.end()) return false;
  close(oldest);
  return true;
}

}  // namespace fiscal::http
