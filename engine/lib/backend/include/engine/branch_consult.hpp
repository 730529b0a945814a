#pragma once

#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <string>

#include "engine/app_state.hpp"
#include "fiscal_core/result.hpp"

namespace engine {

// The backend's answer to a branch consult; the body is empty when it could not be read.
struct BranchConsultAnswer {
  long status = 0;
  std::string body;  // UTF-8, each invalid sequence replaced by U+FFFD
};

// "/api/monitor/fiscal-documents/branches/{branchId}/consult", the id as one encoded segment.
std::string branch_consult_path(std::string_view branch_id);

// POSTs the consult with no body, no content type and no key. Fails with the client's text
// when no answer arrived: not sent, refused, broken off before the status, or `bound` ran out.
boost::asio::awaitable<fiscal::Result<BranchConsultAnswer, std::string>> post_branch_consult(
    const AppState& state, std::string branch_id, std::chrono::milliseconds bound);

}  // namespace engine
