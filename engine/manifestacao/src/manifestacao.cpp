/*
 * Handles one manifestation request from key check to reply. Input is cleaned and checked locally
 * first, then the company's row and client are fetched from the backend, and only then is the
 * event sent to SEFAZ. A failure at any step ends the request with a reply of the same shape, so
 * callers tell outcomes apart by the fields of the body.
 */
#include "engine/manifestacao.hpp"

#include <nlohmann/json.hpp>

#include "engine/internal_key.hpp"
#include "engine/sefaz_company.hpp"
#include "engine/sefaz_environment.hpp"
#include "engine/sefaz_reply.hpp"
#include "fiscal_core/text.hpp"
#include "fiscal_sefaz/client/events.hpp"
#include "fiscal_sefaz/request_builders/helpers/event_catalogue.hpp"

namespace engine {
namespace {

using nlohmann::json;

// Replies carry every key; refused and failed ones say why in xMotivo and error.
Response reply(std::string c_stat, std::string x_motivo, json n_prot, json error, bool ok) {
  json body;
  body["cStat"] = std::move(c_stat);
  body["error"] = std::move(error);
  body["nProt"] = std::move(n_prot);
  body["ok"] = ok;
  body["xMotivo"] = std::move(x_motivo);
  return sefaz_json_reply(body);
}

// Status "999" is set here, not received from SEFAZ; the refusal's code goes into error and its
// message into xMotivo.
Response refused(const Refusal& refusal) {
  return reply("999", refusal.message, nullptr, refusal.code, false);
}

Response refused(std::string message, std::string code) {
  return refused(Refusal{std::move(message), std::move(code)});
}

// The code of one of the four recipient-manifestation events, or nothing.
std::optional<std::uint32_t> manifestation_type(std::string_view type) {
  // Compares text rather than parsing a number, so "0210200" or "+210200" does not match 210200.
  for (const std::uint32_t code : {210200u, 210210u, 210220u, 210240u})
    if (type == std::to_string(code)) return code;
  return std::nullopt;
}

// Decides only the ok flag: a status outside these four still reaches the caller unchanged, with
// ok false.
bool is_accepted_status(std::string_view c_stat) {
  return c_stat == "128" || c_stat == "135" || c_stat == "136" || c_stat == "573";
}

}  // namespace

asio::awaitable<Response> manifestacao_handler(const AppState& state, ManifestacaoBody body,
                                               Request request) {
  const Environment& env = *state.environment;
  auto key = check_internal_key(request, env);
  if (!key) co_return refused(key.error());

  // Separators are dropped before counting, so a key typed in groups with spaces passes if 44
  // digits remain.
  const std::string access_key = fiscal::keep_ascii_digits(body.access_key);
  if (access_key.size() != 44)
    co_return refused("Chave de acesso deve ter 44 dígitos.", "invalid_access_key");
  const std::string event_type(fiscal::trim_white_space(body.tp_evento));
  const auto type_code = manifestation_type(event_type);
  if (!type_code)
    co_return refused("tpEvento inválido para manifestação do destinatário.", "invalid_tp_evento");
  // A justification of nothing but white space is treated as absent, so it can't satisfy an event
  // type that requires one.
  std::optional<std::string> justification;
  if (body.justification) {
    std::string trimmed(fiscal::trim_white_space(*body.justification));
    if (!trimmed.empty()) justification = std::move(trimmed);
  }
  if (fiscal::sefaz::takes_justification(*type_code) && !justification)
    co_return refused("Justificativa obrigatória para este tipo de evento.",
                      "missing_justification");

  auto company =
      co_await open_sefaz_company(state, *key, body.company_id, decode_manifestacao_engine_rows);
  if (!company) co_return refused(company.error());

  const SefazEnvironment environment = parse_sefaz_environment(company->row.sefaz_environment);
  // Punctuation is removed, so "12.345.678/0001-00" becomes "12345678000100". Only an empty result
  // is refused here; the length is not checked.
  const std::string cnpj = fiscal::keep_ascii_digits(company->row.cnpj);
  if (cnpj.empty()) co_return refused("CNPJ sem dígitos.", "cnpj_empty");

  auto answer = co_await fiscal::sefaz::send_manifestacao_event(
      company->client, tp_amb(environment), access_key, event_type, justification,
      body.n_seq_evento, cnpj);
  if (!answer) {
    const std::string failure = answer.error().display();
    co_return reply("999", failure, nullptr, failure, false);
  }
  // Must be worked out before the next statement moves cStat out of the answer.
  const bool ok = is_accepted_status(answer->cStat);
  co_return reply(std::move(answer->cStat), std::move(answer->xMotivo), text_or_null(answer->nProt),
                  nullptr, ok);
}

}  // namespace engine
