/*
 * Looks settings up by name in the process environment or in a map, and reads numeric ones
 * leniently. Both sources report a value that is not valid UTF-8 as unset, so callers handle one
 * kind of absence.
 */
#include "engine/environment.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "fiscal_core/text.hpp"

namespace engine {

// The order of the names is their priority. The search ends at the first name with a value, even
// an empty one.
std::optional<std::string> Environment::first_set(
    std::initializer_list<std::string_view> names) const {
  for (std::string_view name : names)
    if (auto value = get(name)) return value;
  return std::nullopt;
}

std::uint64_t env_u64_or(const Environment& env, std::string_view name, std::uint64_t fallback) {
  const auto raw = env.get(name);
  if (!raw) return fallback;
  std::string_view digits = fiscal::trim_white_space(*raw);
  // std::from_chars accepts no plus sign, so one is removed: " +30 " gives 30, while "++5" and
  // "-5" give the fallback.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return fallback;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // More than 64 bits can count is as much as can be asked for, not a value to ignore.
  if (ec == std::errc::result_out_of_range) return std::numeric_limits<std::uint64_t>::max();
  // Zero counts as not set, so a caller gets 0 only if its fallback is 0.
  if (ec != std::errc() || end != digits.data() + digits.size() || value == 0) return fallback;
  return value;
}

std::optional<std::string> ProcessEnvironment::get(std::string_view name) const {
  const char* raw = std::getenv(std::string(name).c_str());
  if (raw == nullptr || !fiscal::is_valid_utf8(raw)) return std::nullopt;
  return std::string(raw);
}

std::optional<std::string> MapEnvironment::get(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end() || !fiscal::is_valid_utf8(it->second)) return std::nullopt;
  return it->second;
}

}  // namespace engine
