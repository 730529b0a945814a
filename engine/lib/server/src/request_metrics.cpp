/*
 * Decides which request paths are measured, and adds a request and its duration to counters that
 * threads may share.
 */
#include "engine/request_metrics.hpp"

namespace engine {

bool is_measured_path(std::string_view path) {
  return path != "/health" && !path.starts_with("/api/metrics");
}

void add_measurement(const RequestCounters& counters, std::chrono::steady_clock::duration elapsed) {
  // Part milliseconds are cut off: 1.9 ms adds 1, and 0.4 ms adds 0 though the request still
  // counts.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  counters.requests_total->fetch_add(1, std::memory_order_relaxed);
  counters.response_ms_total->fetch_add(static_cast<std::uint64_t>(ms), std::memory_order_relaxed);
}

}  // namespace engine
