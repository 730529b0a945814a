#include "engine/environment.hpp"

#include <cstdlib>

#include "fiscal_core/text.hpp"

namespace engine {

std::optional<std::string> Environment::first_set(
    std::initializer_list<std::string_view> names) const {
  for (std::string_view name : names)
    if (auto value = get(name)) return value;
  return std::nullopt;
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
