#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fiscal_core/result.hpp"

namespace engine {

// Standard base64 (RFC 4648 alphabet) read strictly: "=" exactly where the standard puts it,
// no white space inside, and the unused bits of the last symbol zero. Failures read
// "Invalid symbol B, offset N.", "Invalid input length: N", "Invalid last symbol B, offset N."
// or "Invalid padding".
fiscal::Result<std::vector<unsigned char>, std::string> decode_base64_strict(std::string_view text);

}  // namespace engine
