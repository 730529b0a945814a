#pragma once

#include <span>
#include <string>

namespace fiscal::detail {

// RFC 4648 base64, "=" padding, no line breaks.
std::string base64_encode(std::span<const unsigned char> bytes);

}  // namespace fiscal::detail
