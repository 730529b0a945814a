/*
 * Runs one distribution query from key check to reply: the caller's key opens the company, the
 * company's row supplies CNPJ, state, environment and last NSU, and SEFAZ's answer is reported to
 * the backend before the caller gets it. A step that fails ends the coroutine with a JSON reply,
 * so later steps can count on the earlier ones. The audit is built before the CNPJ is checked, so
 * that replies from that check onwards can carry it.
 */
#include "engine/consulta_dfe.hpp"

#include <nlohmann/json.hpp>

#include "engine/company_records.hpp"
#include "engine/distribution_state.hpp"
#include "engine/internal_key.hpp"
#include "engine/motor_audit.hpp"
#include "engine/sefaz_company.hpp"
#include "engine/sefaz_environment.hpp"
#include "engine/sefaz_reply.hpp"
#include "fiscal_core/text.hpp"
#include "fiscal_sefaz/client/events.hpp"

namespace engine {
namespace {

using nlohmann::json;

// What every reply without SEFAZ's values carries; the keys of later steps come on top.
json unanswered(std::string x_motivo, std::string error) {
  return {{"cStat", "999"}, {"error", std::move(error)}, {"maxNsu", nullptr},
          {"ok", false},    {"ultNsu", nullptr},         {"xMotivo", std::move(x_motivo)}};
}

json refusal_body(const Refusal& refusal) {
  return unanswered(refusal.message, refusal.code);
}

// Decides only the reply's "ok". The NSU state is reported whatever the status, so a reply can
// hold "ok" false and "nsuPersisted" true.
bool is_accepted_status(std::string_view c_stat) {
  return c_stat == "135" || c_stat == "136" || c_stat == "137" || c_stat == "138";
}

// The last NSU of the kind's own field, trimmed; none when it is absent or blank.
std::optional<std::string> nsu_to_send(const EngineRow& row, std::string_view kind) {
  // The two kinds never share a position: a "cte" query without its own NSU sends none, even when
  // ult_nsu is set.
  const auto& field = kind == "cte" ? row.cte_ult_nsu : row.ult_nsu;
  if (!field) return std::nullopt;
  std::string trimmed(fiscal::trim_white_space(*field));
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

}  // namespace

std::string_view normalize_distribution_kind(const std::optional<std::string>& kind) {
  if (!kind) return "nfe";
  // " CTe " gives "cte", while "ct-e" falls back to "nfe". The view points at a literal, so it
  // outlives the argument.
  return fiscal::ascii_lowercase(fiscal::trim_white_space(*kind)) == "cte" ? "cte" : "nfe";
}

asio::awaitable<Response> consulta_dfe_handler(const AppState& state, ConsultaDfeBody body,
                                               Request request) {
  auto key = check_internal_key(request, *state.environment);
  if (!key) co_return sefaz_json_reply(refusal_body(key.error()));
  auto company = co_await open_sefaz_company(state, *key, body.company_id, decode_engine_rows);
  if (!company) co_return sefaz_json_reply(refusal_body(company.error()));
  // Refers into company, which must stay in this frame, unmoved, until the last use of row after
  // the exchange.
  const EngineRow& row = company->row;

  const SefazEnvironment environment = parse_sefaz_environment(row.sefaz_environment);
  const std::string uf = normalize_uf(row.uf);
  // "12.345.678/0001-90" becomes "12345678000190"; a text without digits becomes empty and is
  // refused below.
  const std::string tax_id = fiscal::keep_ascii_digits(row.cnpj);
  json audit = build_motor_audit(row.company_id, row.cnpj, tax_id, uf, row.sefaz_environment);
  if (tax_id.empty()) {
    json reply = refusal_body({"CNPJ sem dígitos.", "cnpj_empty"});
    reply["motorAudit"] = std::move(audit);
    co_return sefaz_json_reply(reply);
  }

  const std::string kind(normalize_distribution_kind(body.distribution_kind));
  const auto exchange = kind == "cte" ? fiscal::sefaz::dist_dfe_cte : fiscal::sefaz::dist_dfe_nfe;
  auto answer = co_await exchange(company->client, tp_amb(environment), uf, tax_id,
                                  nsu_to_send(row, kind), std::nullopt);
  if (!answer) {
    const std::string failure = answer.error().display();
    json reply = unanswered(failure, failure);
    reply["distributionKind"] = kind;
    reply["motorAudit"] = std::move(audit);
    co_return sefaz_json_reply(reply);
  }

  // Must come before the reply, which moves texts out of the answer. A failed report does not fail
  // the query: the caller still gets SEFAZ's values, with the reason in "nsuPersistError".
  auto recorded = co_await post_distribution_state(state, *key, row.company_id, kind, *answer);
  co_return sefaz_json_reply({
      {"cStat", answer->cStat},
      {"distributionKind", kind},
      {"error", nullptr},
      {"maxNsu", text_or_null(answer->maxNSU)},
      {"motorAudit", std::move(audit)},
      {"nsuPersistError", recorded ? json(nullptr) : json(recorded.error())},
      {"nsuPersisted", recorded.ok()},
      {"ok", is_accepted_status(answer->cStat)},
      {"rawXml", std::move(answer->body_xml)},
      {"ultNsu", text_or_null(answer->ultNSU)},
      {"xMotivo", std::move(answer->xMotivo)},
  });
}

}  // namespace engine
