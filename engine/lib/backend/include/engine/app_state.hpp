#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <boost/asio/thread_pool.hpp>

#include "engine/byte_budget.hpp"
#include "engine/environment.hpp"
#include "fiscal_http/curl_multi_loop.hpp"

namespace fiscal::sefaz {
class SefazIdentityCache;
}  // namespace fiscal::sefaz

namespace engine {

class BackendClient;

inline constexpr std::string_view kDefaultApiBaseUrl = "http://127.0.0.1:5038";
// Eight documents at the body limit render at once; more wait their turn.
inline constexpr std::uint64_t kDefaultDanfeBudgetMib = 112;
// As long as a SEFAZ request may take in all.
inline constexpr std::uint64_t kDefaultDanfeWaitSeconds = 90;

// What every handler shares for the life of the process. Copies share everything but the
// instant; the counters and the kept certificate identities are the only parts that change
// after start-up.
struct AppState {
  std::shared_ptr<const std::string> api_base_url;
  std::shared_ptr<const BackendClient> backend_client;
  std::shared_ptr<std::atomic<std::uint64_t>> requests_total;
  std::shared_ptr<std::atomic<std::uint64_t>> response_ms_total;
  std::chrono::steady_clock::time_point started_at;
  // Where the settings that are read at each use come from (the process environment).
  std::shared_ptr<const Environment> environment;
  // The runtime's threads for CPU-heavy steps of a request (certificate archives), off the I/O
  // loops.
  std::shared_ptr<boost::asio::thread_pool> workers;
  // Companies' certificate archives opened lately, so that each request need not open them.
  std::shared_ptr<fiscal::sefaz::SefazIdentityCache> identities;
  // The document bytes that DANFE renders may hold at once, whatever the number of workers.
  std::shared_ptr<ByteBudget> danfe_budget;
  // How long a DANFE render may wait for its bytes before it is refused.
  std::chrono::steady_clock::duration danfe_wait;
};

// TOLVARA_API_BASE_URL, else PELMONTE_API_BASE_URL, else PORTAL_API_BASE_URL, else the default;
// used as it stands (an empty value too).
std::string select_api_base_url(const Environment& env);

// FISCAL_DOCUMENTS_DANFE_BUDGET_MIB in bytes: a positive whole number of MiB, else the default.
std::size_t danfe_budget_bytes(const Environment& env);

// FISCAL_DOCUMENTS_DANFE_WAIT_SECONDS: a positive whole number of seconds, else the default.
std::chrono::steady_clock::duration danfe_wait_length(const Environment& env);

// The state on the workers and the transfer loop of the runtime that owns them.
AppState build_app_state(std::shared_ptr<const Environment> env,
                         std::shared_ptr<boost::asio::thread_pool> workers,
                         std::shared_ptr<fiscal::http::CurlMultiLoop> transfers);

}  // namespace engine
