#include "engine/branch_consult.hpp"

#include "engine/backend_client.hpp"
#include "engine/path_segment.hpp"
#include "fiscal_core/text.hpp"

namespace engine {

std::string branch_consult_path(std::string_view branch_id) {
  return "/api/monitor/fiscal-documents/branches/" + encode_path_segment(branch_id) + "/consult";
}

boost::asio::awaitable<fiscal::Result<BranchConsultAnswer, std::string>> post_branch_consult(
    const AppState& state, std::string branch_id, std::chrono::milliseconds bound) {
  fiscal::http::HttpRequest request;
  request.method = "POST";
  request.url = join_api_url(*state.api_base_url, branch_consult_path(branch_id));
  // An empty value keeps the client from adding its own form content type to the empty POST.
  request.headers.push_back("Content-Type:");
  auto answer = co_await state.backend_client->send(std::move(request), bound);
  if (answer)
    co_return BranchConsultAnswer{answer->status, fiscal::decode_utf8_lossy(answer->body)};

  auto& failure = answer.error();
  // A status arrived but its body could not be read: the status stands, with no body.
  if (failure.status != 0 && !failure.timed_out) co_return BranchConsultAnswer{failure.status, {}};
  co_return fiscal::err(std::move(failure.description));
}

}  // namespace engine
