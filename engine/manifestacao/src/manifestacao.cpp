#include "engine/manifestacao.hpp"

#include <nlohmann/json.hpp>

#include "engine/backend_client.hpp"
#include "engine/company_records.hpp"
#include "engine/cpu_work.hpp"
#include "engine/internal_key.hpp"
#include "engine/sefaz_environment.hpp"
#include "engine/sefaz_reply.hpp"
#include "engine/sefaz_settings.hpp"
#include "engine/strict_base64.hpp"
#include "fiscal_core/text.hpp"
#include "fiscal_crypto/certificate/secret.hpp"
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

Response refused(const Refusal& refusal) {
  return reply("999", refusal.message, nullptr, refusal.code, false);
}

Response refused(std::string message, std::string code) {
  return refused(Refusal{std::move(message), std::move(code)});
}

// The code of one of the four recipient-manifestation events, or nothing.
std::optional<std::uint32_t> manifestation_type(std::string_view type) {
  for (const std::uint32_t code : {210200u, 210210u, 210220u, 210240u})
    if (type == std::to_string(code)) return code;
  return std::nullopt;
}

bool is_accepted_status(std::string_view c_stat) {
  return c_stat == "128" || c_stat == "135" || c_stat == "136" || c_stat == "573";
}

Refusal company_list_refusal(const BackendFetchError& failure) {
  switch (failure.kind) {
    case BackendFetchError::Kind::Send:
      return {"Falha ao buscar engine-companies: " + failure.message,
              "integration_api_unreachable"};
    case BackendFetchError::Kind::Body:
      return {"Corpo da resposta da API do Tolvara: " + failure.message, "integration_api_body"};
    case BackendFetchError::Kind::Status:
      return {"HTTP " + std::to_string(failure.status) +
                  " da API do Tolvara ao listar engine-companies: " +
                  fiscal::first_chars(failure.body, 500),
              "integration_api_http_error"};
    case BackendFetchError::Kind::Json:
      break;
  }
  return {"JSON invalido da API do Tolvara: " + failure.message, "integration_api_json"};
}

}  // namespace

asio::awaitable<Response> manifestacao_handler(const AppState& state, ManifestacaoBody body,
                                               Request request) {
  const Environment& env = *state.environment;
  auto key = check_internal_key(request, env);
  if (!key) co_return refused(key.error());

  const std::string access_key = fiscal::keep_ascii_digits(body.access_key);
  if (access_key.size() != 44)
    co_return refused("Chave de acesso deve ter 44 dígitos.", "invalid_access_key");
  const std::string event_type(fiscal::trim_white_space(body.tp_evento));
  const auto type_code = manifestation_type(event_type);
  if (!type_code)
    co_return refused("tpEvento inválido para manifestação do destinatário.", "invalid_tp_evento");
  std::optional<std::string> justification;
  if (body.justification) {
    std::string trimmed(fiscal::trim_white_space(*body.justification));
    if (!trimmed.empty()) justification = std::move(trimmed);
  }
  if (fiscal::sefaz::takes_justification(*type_code) && !justification)
    co_return refused("Justificativa obrigatória para este tipo de evento.",
                      "missing_justification");

  auto companies = co_await fetch_engine_companies(state, *key, decode_manifestacao_engine_rows);
  if (!companies) co_return refused(company_list_refusal(companies.error()));
  auto row = find_engine_row(std::move(*companies), body.company_id);
  if (!row)
    co_return refused("Empresa não encontrada em engine-companies (companyId).",
                      "company_not_found");

  // The archive and its passphrase are wiped as soon as the request lets go of them.
  const fiscal::SecretText passphrase(
      std::string(fiscal::trim_white_space(row->passphrase.view())));
  auto decoded = decode_base64_strict(fiscal::trim_white_space(row->pfx_base64.view()));
  if (!decoded) co_return refused("PFX base64 inválido: " + decoded.error(), "pfx_base64");
  const fiscal::SecretBytes archive(std::move(*decoded));

  auto client = co_await run_on_workers(*state.workers, [&] {
    return fiscal::sefaz::new_sefaz_http_client(
        archive.value(), passphrase.view(),
        sefaz_client_options(env, state.backend_client->loop()));
  });
  if (!client) co_return refused("Certificado A1: " + client.error().display(), "certificate");

  const SefazEnvironment environment = parse_sefaz_environment(row->sefaz_environment);
  const std::string cnpj = fiscal::keep_ascii_digits(row->cnpj);
  if (cnpj.empty()) co_return refused("CNPJ sem dígitos.", "cnpj_empty");

  auto answer = co_await fiscal::sefaz::send_manifestacao_event(
      *client, tp_amb(environment), access_key, event_type, justification, body.n_seq_evento, cnpj);
  if (!answer) {
    const std::string failure = answer.error().display();
    co_return reply("999", failure, nullptr, failure, false);
  }
  const bool ok = is_accepted_status(answer->cStat);
  json n_prot = answer->nProt ? json(*answer->nProt) : json(nullptr);
  co_return reply(std::move(answer->cStat), std::move(answer->xMotivo), std::move(n_prot), nullptr,
                  ok);
}

}  // namespace engine
