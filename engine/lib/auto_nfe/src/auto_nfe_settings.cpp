/*
 * Reads the cycle's switch and waiting times from the environment, with a default for each time.
 * The switch is asked before the task starts, the settings when the cycle is built.
 */
#include "engine/auto_nfe_settings.hpp"

#include <algorithm>
#include <array>

#include "fiscal_core/text.hpp"

namespace engine {

bool auto_nfe_disabled(const Environment& env) {
  const auto raw = env.get("FISCAL_DOCUMENTS_AUTO_DISABLED");
  if (!raw) return false;
  // " SIM " becomes "sim" and disables the cycle; other texts, such as "on", leave it running.
  const std::string flag = fiscal::ascii_lowercase(fiscal::trim_white_space(*raw));
  constexpr std::array<std::string_view, 4> kOn{"1", "true", "yes", "sim"};
  return std::find(kOn.begin(), kOn.end(), flag) != kOn.end();
}

AutoNfeSettings AutoNfeSettings::read(const Environment& env) {
  const AutoNfeSettings defaults;
  // Filled by position: the order must match the struct's declaration, as swapped fields of the
  // same type would still compile.
  return {
      env_u64_or(env, "FISCAL_DOCUMENTS_AUTO_INTERVAL_MINUTES", defaults.interval_minutes),
      env_u64_or(env, "FISCAL_DOCUMENTS_AUTO_EMPTY_RETRY_SECONDS", defaults.empty_retry_seconds),
      env_u64_or(env, "FISCAL_DOCUMENTS_AUTO_ERROR_RETRY_SECONDS", defaults.error_retry_seconds),
      env_u64_or(env, "FISCAL_DOCUMENTS_AUTO_START_DELAY_SECONDS", defaults.start_delay_seconds),
  };
}

std::uint64_t auto_nfe_company_gap_seconds(const Environment& env) {
  return env_u64_or(env, "FISCAL_DOCUMENTS_AUTO_COMPANY_GAP_SECONDS", 2);
}

}  // namespace engine
