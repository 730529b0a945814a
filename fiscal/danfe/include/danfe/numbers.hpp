#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace danfe {

// A decimal text read as the nearest double; a comma counts as the point. Missing or
// unreadable text gives 0 ("1.234,56" too). inf, infinity and nan are read, any case.
double parse_decimal(std::optional<std::string_view> text);

// An optional "+" and one or more ASCII digits, no larger than `max`; none otherwise.
std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t max);

}  // namespace danfe
