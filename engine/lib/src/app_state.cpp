/*
 * Assembles the state that the request handlers share, with its counters at zero and its clock
 * started at this moment. When the runtime's transfer loop holds an error, that error is returned
 * before anything is built.
 */
#include "engine/app_state.hpp"

#include "engine/backend_client.hpp"
#include "engine/runtime.hpp"
#include "fiscal_sefaz/client/identity_cache.hpp"

namespace engine {

std::string select_api_base_url(const Environment& env) {
  return env.first_set({"TOLVARA_API_BASE_URL", "PELMONTE_API_BASE_URL", "PORTAL_API_BASE_URL"})
      .value_or(std::string(kDefaultApiBaseUrl));
}

fiscal::Result<AppState> build_app_state(std::shared_ptr<const Environment> env,
                                         const Runtime& runtime) {
  const auto& transfers = runtime.transfers();
  if (!transfers) return fiscal::err(transfers.error());
  // Designated initialisers run in the order written, so the environment is read for the URL and
  // the client before it is moved into its own field.
  return AppState{
      .api_base_url = std::make_shared<const std::string>(select_api_base_url(*env)),
      .backend_client = BackendClient::build(*env, *transfers),
      .requests_total = std::make_shared<std::atomic<std::uint64_t>>(0),
      .response_ms_total = std::make_shared<std::atomic<std::uint64_t>>(0),
      .started_at = std::chrono::steady_clock::now(),
      .environment = std::move(env),
      .workers = runtime.workers(),
      .identities = std::make_shared<fiscal::sefaz::SefazIdentityCache>(),
  };
}

}  // namespace engine
