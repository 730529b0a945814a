#pragma once

#include <string_view>

namespace fiscal::detail {

// The ASCII white space that separates names in markup and wraps PEM bodies: space, tab, line
// feed, form feed and carriage return.
inline constexpr std::string_view kAsciiWhiteSpace = " \t\n\f\r";

inline bool is_ascii_white_space(char c) {
  return c != '\0' && kAsciiWhiteSpace.find(c) != std::string_view::npos;
}

}  // namespace fiscal::detail
