/*
 * Turns a SEFAZ answer into the state the monitor backend keeps, writes it as JSON and posts it.
 * The texts are copied out of the answer, so the caller can go on using it afterwards. An HTTP
 * answer and a failure after sending are both reduced to a status and a text, and the status alone
 * then decides success.
 */
#include "engine/distribution_state.hpp"

#include <nlohmann/json.hpp>

#include "engine/backend_client.hpp"
#include "engine/sefaz_reply.hpp"
#include "fiscal_core/text.hpp"

namespace engine {
namespace {

using fiscal::http::HttpFailure;

constexpr std::string_view kDefaultDistributionStatePath =
    "/api/fiscal-documents/internal/distribution-state";

}  // namespace

DistributionStateBody distribution_state_body(std::int32_t company_id,
                                              std::string distribution_kind,
                                              const fiscal::sefaz::DistDfeResponse& answer) {
  return {company_id,   std::move(distribution_kind), answer.maxNSU, answer.cStat, answer.xMotivo,
          answer.ultNSU};
}

std::string distribution_state_json(const DistributionStateBody& body) {
  const nlohmann::json json{
      {"branchId", std::to_string(body.company_id)},
      {"companyId", body.company_id},
      {"distributionKind", body.distribution_kind},
      {"maxNsu", text_or_null(body.max_nsu)},
      {"statusCode", body.status_code},
      {"statusMessage", body.status_message},
      {"ultNsu", text_or_null(body.ult_nsu)},
  };
  // The replace handler writes U+FFFD for invalid UTF-8; the default strict one would throw, and
  // the state would not be reported.
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string distribution_state_path(const Environment& env) {
  return env.get("FISCAL_DOCUMENTS_DISTRIBUTION_STATE_PATH")
      .value_or(std::string(kDefaultDistributionStatePath));
}

// The state and the answer are held by reference across the send, so the caller must keep both
// alive until this completes.
boost::asio::awaitable<fiscal::Result<std::monostate, std::string>> post_distribution_state(
    const AppState& state, std::string key, std::int32_t company_id, std::string distribution_kind,
    const fiscal::sefaz::DistDfeResponse& answer) {
  fiscal::http::HttpRequest request;
  request.method = "POST";
  request.url = join_api_url(*state.api_base_url, distribution_state_path(*state.environment));
  request.headers.push_back("X-Fiscal-Internal-Key: " + key);
  request.headers.push_back("content-type: application/json");
  request.body = distribution_state_json(
      distribution_state_body(company_id, std::move(distribution_kind), answer));
  request.stop_at_success_status = true;

  auto sent = co_await state.backend_client->send(std::move(request));
  // Only a failure to send ends here. A later one still has a status: a 200 whose body broke off
  // is a success, and a 500 gives "HTTP 500 ao gravar NSU: " with nothing after it.
  if (!sent && sent.error().stage == HttpFailure::Stage::Send)
    co_return fiscal::err(std::move(sent.error().description));
  // A body that broke off or grew past the bound counts as empty.
  const long status = sent ? sent->status : sent.error().status;
  const std::string body = sent ? fiscal::decode_utf8_lossy(sent->body) : std::string();
  if (status >= 200 && status <= 299) co_return std::monostate{};
  co_return fiscal::err("HTTP " + std::to_string(status) +
                        " ao gravar NSU: " + fiscal::first_chars(body, 300));
}

}  // namespace engine
