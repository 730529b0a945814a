#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where settings come from. A variable counts as set only when it exists and holds valid UTF-8;
// tests hand in their own map instead of touching the process environment.
class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::optional<std::string> get(std::string_view name) const = 0;

  // The value of the first of `names` that is set, used as it stands.
  std::optional<std::string> first_set(std::initializer_list<std::string_view> names) const;
};

// A positive whole number from the environment: trimmed, one optional leading "+", decimal
// digits only; one past what 64 bits hold reads as the largest they do. Unset, unparsable and
// zero all give `fallback`.
std::uint64_t env_u64_or(const Environment& env, std::string_view name, std::uint64_t fallback);

class ProcessEnvironment final : public Environment {
 public:
  std::optional<std::string> get(std::string_view name) const override;
};

class MapEnvironment final : public Environment {
 public:
  MapEnvironment() = default;
  MapEnvironment(std::initializer_list<std::pair<const std::string, std::string>> values)
      : values_(values) {}

  void set(std::string name, std::string value) { values_[std::move(name)] = std::move(value); }
  std::optional<std::string> get(std::string_view name) const override;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
