/*
 * Builds the state that the engine's handlers share from the environment's settings.
 * build_app_state is the entry: it calls the helpers above it for the base URL, the byte budget
 * and the wait length, each with a default when unset, and bundles them with the backend client
 * and zeroed counters.
 */
#include "engine/app_state.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/backend_client.hpp"
#include "engine/saturating_wait.hpp"
#include "fiscal_sefaz/client/identity_cache.hpp"

namespace engine {

std::string select_api_base_url(const Environment& env) {
  return env.first_set({"TOLVARA_API_BASE_URL", "PELMONTE_API_BASE_URL", "PORTAL_API_BASE_URL"})
      .value_or(std::string(kDefaultApiBaseUrl));
}

std::size_t danfe_budget_bytes(const Environment& env) {
  // The clamp comes before the shift, so no high bits are lost. A setting of 3 gives 3 << 20 =
  // 3145728 bytes.
  const std::uint64_t mib =
      env_u64_or(env, "FISCAL_DOCUMENTS_DANFE_BUDGET_MIB", kDefaultDanfeBudgetMib);
  // A budget past what memory can hold counts as no bound at all.
  return static_cast<std::size_t>(std::min<std::uint64_t>(mib, SIZE_MAX >> 20) << 20);
}

std::chrono::steady_clock::duration danfe_wait_length(const Environment& env) {
  return saturating_wait_length(
      env_u64_or(env, "FISCAL_DOCUMENTS_DANFE_WAIT_SECONDS", kDefaultDanfeWaitSeconds), 1);
}

AppState build_app_state(std::shared_ptr<const Environment> env,
                         std::shared_ptr<boost::asio::thread_pool> workers,
                         std::shared_ptr<fiscal::http::CurlMultiLoop> transfers) {
  // Read before the return, whose .environment initializer moves env away. Initializers run in the
  // order written, so the members that still read *env must stay ahead of it.
  auto danfe_budget = ByteBudget::create(danfe_budget_bytes(*env));
  const auto danfe_wait = danfe_wait_length(*env);
  return AppState{
      .api_base_url = std::make_shared<const std::string>(select_api_base_url(*env)),
      .backend_client = BackendClient::build(*env, std::move(transfers)),
      .requests_total = std::make_shared<std::atomic<std::uint64_t>>(0),
      .response_ms_total = std::make_shared<std::atomic<std::uint64_t>>(0),
      .started_at = std::chrono::steady_clock::now(),
      .environment = std::move(env),
      .workers = std::move(workers),
      .identities = std::make_shared<fiscal::sefaz::SefazIdentityCache>(),
      .danfe_budget = std::move(danfe_budget),
      .danfe_wait = danfe_wait,
  };
}

}  // namespace engine
