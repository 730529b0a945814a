#pragma once

#include <cstdint>
#include <string_view>

#include "engine/environment.hpp"

namespace engine {

// FISCAL_DOCUMENTS_AUTO_DISABLED, trimmed and without regard to case, is "1", "true", "yes" or
// "sim".
bool auto_nfe_disabled(const Environment& env);

// The cycle's settings that are read once, when its task starts.
struct AutoNfeSettings {
  std::uint64_t interval_minutes = 60;
  std::uint64_t empty_retry_seconds = 300;
  std::uint64_t error_retry_seconds = 60;
  std::uint64_t start_delay_seconds = 15;

  static AutoNfeSettings read(const Environment& env);
};

// Read anew in every cycle that has companies.
std::uint64_t auto_nfe_company_gap_seconds(const Environment& env);

}  // namespace engine
