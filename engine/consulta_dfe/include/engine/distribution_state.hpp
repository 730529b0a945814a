#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include <boost/asio/awaitable.hpp>

#include "engine/app_state.hpp"
#include "fiscal_core/result.hpp"
#include "fiscal_sefaz/response_parsers/dist_dfe_response.hpp"

namespace engine {

// The NSU state after a SEFAZ answer, as the monitor backend stores it. SEFAZ's texts are
// carried unchanged; the NSU that was asked for is not.
struct DistributionStateBody {
  std::int32_t company_id = 0;
  std::string distribution_kind;  // "nfe" or "cte"
  std::optional<std::string> max_nsu;
  std::string status_code;
  std::string status_message;
  std::optional<std::string> ult_nsu;
};

DistributionStateBody distribution_state_body(std::int32_t company_id,
                                              std::string distribution_kind,
                                              const fiscal::sefaz::DistDfeResponse& answer);

// Compact JSON, keys in ascending byte order, the absent NSUs as null, and branchId the
// company id as decimal text.
std::string distribution_state_json(const DistributionStateBody& body);

// FISCAL_DOCUMENTS_DISTRIBUTION_STATE_PATH as set (even empty), read at each report.
std::string distribution_state_path(const Environment& env);

// POSTs the state with the caller's accepted key. A 2xx answer is success and its body is
// never read; otherwise the failure text: the client's own for a failed send, else
// "HTTP {status} ao gravar NSU: {first 300 characters of the body}".
boost::asio::awaitable<fiscal::Result<std::monostate, std::string>> post_distribution_state(
    const AppState& state, std::string key, std::int32_t company_id, std::string distribution_kind,
    const fiscal::sefaz::DistDfeResponse& answer);

}  // namespace engine
