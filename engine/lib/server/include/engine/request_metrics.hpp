#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/http_types.hpp"

namespace engine {

// What every measured request adds to: how many were answered and their time in milliseconds.
struct RequestCounters {
  std::shared_ptr<std::atomic<std::uint64_t>> requests_total;
  std::shared_ptr<std::atomic<std::uint64_t>> response_ms_total;
};

// "/health" and everything under "/api/metrics" are left out of the figures.
bool is_measured_path(std::string_view path);

void add_measurement(const RequestCounters& counters, std::chrono::steady_clock::duration elapsed);

// Runs the rest of the chain and counts its response, whatever its status; the time runs
// until the response is ready, not until it is sent. A request whose client left before it was
// answered has no response and is not counted.
template <class Next>
asio::awaitable<std::optional<Response>> record_request_metrics(const RequestCounters& counters,
                                                                std::string_view path, Next next) {
  if (!is_measured_path(path)) co_return co_await next();
  const auto started = std::chrono::steady_clock::now();
  std::optional<Response> response = co_await next();
  if (response) add_measurement(counters, std::chrono::steady_clock::now() - started);
  co_return response;
}

}  // namespace engine
