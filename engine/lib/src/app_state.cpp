#include "engine/app_state.hpp"

namespace engine {

std::string select_api_base_url(const Environment& env) {
  return env.first_set({"TOLVARA_API_BASE_URL", "PELMONTE_API_BASE_URL", "PORTAL_API_BASE_URL"})
      .value_or(std::string(kDefaultApiBaseUrl));
}

AppState build_app_state(const Environment& env) {
  return AppState{
      .api_base_url = std::make_shared<const std::string>(select_api_base_url(env)),
      .requests_total = std::make_shared<std::atomic<std::uint64_t>>(0),
      .response_ms_total = std::make_shared<std::atomic<std::uint64_t>>(0),
      .started_at = std::chrono::steady_clock::now(),
  };
}

}  // namespace engine
