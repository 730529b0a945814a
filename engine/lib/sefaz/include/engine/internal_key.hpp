#pragma once

#include <string>

#include "engine/environment.hpp"
#include "engine/http_types.hpp"
#include "fiscal_core/result.hpp"

namespace engine {

// Why a SEFAZ endpoint refused a request before SEFAZ was reached.
struct Refusal {
  std::string message;
  std::string code;
};

// The trimmed X-Fiscal-Internal-Key when it equals FISCAL_INTERNAL_API_KEY (read now, used
// untrimmed), compared in constant time; otherwise the refusal.
fiscal::Result<std::string, Refusal> check_internal_key(const RequestHeader& header,
                                                        const Environment& env);

// The first X-Fiscal-Internal-Key value, trimmed of blanks; empty unless every byte is a tab
// or printable ASCII.
std::string presented_internal_key(const RequestHeader& header);

}  // namespace engine
