#pragma once

#include <string_view>
#include <vector>

#include "fiscal_core/result.hpp"

namespace danfe {

// Code 128 (ISO/IEC 15417) in code set C throughout: start C, one symbol per pair of digits,
// the modulo-103 check and the stop pattern, as modules (true = dark), without quiet zones.
// Refuses a text that is not an even number of ASCII digits.
fiscal::Result<std::vector<bool>, std::string> encode_code128_set_c(std::string_view digits);

}  // namespace danfe
