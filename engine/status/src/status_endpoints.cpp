/*
 * Answers the status routes with JSON: a constant health body, a description of the service, and a
 * traffic summary. The summary is worked out on request from counters and a start time in the
 * shared app state, which it only reads. The latter two bodies use ordered JSON, so their keys
 * come out in the order of assignment.
 */
#include "engine/status_endpoints.hpp"

#include <cmath>

#include "engine/sefaz_environment.hpp"
#include "fiscal_sefaz/client/service_catalogue.hpp"

namespace engine {

double average_response_ms(std::uint64_t total_ms, std::uint64_t count) {
  // Before the first request the mean is 0.0 rather than the NaN of 0/0.
  if (count == 0) return 0.0;
  const double mean = static_cast<double>(total_ms) / static_cast<double>(count);
  // 100 ms over 3 requests is 33.33..., scaled and rounded to 333, then 33.3.
  return std::round(mean * 10.0) / 10.0;
}

nlohmann::ordered_json meta_payload() {
  nlohmann::ordered_json meta;
  meta["service"] = kServiceName;
  meta["version"] = kServiceVersion;
  meta["sefaz_feature"] = true;
  meta["fiscal_core_homologation"] = to_text(SefazEnvironment::Homologation);
  auto url =
      fiscal::sefaz::sefaz_service_url(tp_amb(SefazEnvironment::Homologation), "NfeStatusServico");
  // A failed lookup leaves the key in place with null.
  meta["nfe_status_servico_homolog_url"] =
      url.ok() ? nlohmann::ordered_json(*url) : nlohmann::ordered_json(nullptr);
  return meta;
}

asio::awaitable<Response> health_handler(const AppState&, Request) {
  co_return json_response(R"({"status":"ok"})");
}

asio::awaitable<Response> meta_handler(const AppState&, Request) {
  co_return json_response(meta_payload().dump());
}

asio::awaitable<Response> metrics_summary_handler(const AppState& state, Request) {
  // Two separate loads, so a request finishing in between may show in one figure only.
  const std::uint64_t count = state.requests_total->load(std::memory_order_relaxed);
  const std::uint64_t total_ms = state.response_ms_total->load(std::memory_order_relaxed);
  const auto uptime = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::steady_clock::now() - state.started_at);

  nlohmann::ordered_json summary;
  summary["service"] = kServiceName;
  summary["status"] = "online";
  summary["uptimeSeconds"] = static_cast<std::uint64_t>(uptime.count());
  summary["requestsTotal"] = count;
  summary["averageResponseMs"] = average_response_ms(total_ms, count);
  co_return json_response(summary.dump());
}

}  // namespace engine
