#pragma once

#include <string_view>

namespace fiscal::http {

// A base URL without its trailing slashes, ready for a path that begins with one.
std::string_view without_trailing_slashes(std::string_view url);

}  // namespace fiscal::http
