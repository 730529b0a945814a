#pragma once

#include <string_view>

#include "fiscal_core/result.hpp"

namespace fiscal {

// The two-digit code of a federative unit ("SP" -> "35"; "AN" -> "91", "SVRS" -> "92").
// Exact lookup: case-sensitive, no trimming. Unknown letters give InvalidStateCode.
Result<std::string_view> uf_code(std::string_view uf);

}  // namespace fiscal
