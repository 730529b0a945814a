/*
 * Turns a company id into a client that can talk to SEFAZ with that company's certificate. The
 * steps run in a fixed order: fetch the list, pick the row, decode the archive, get its identity,
 * build the client. The first step that fails ends the request with a Refusal, and the later ones
 * never run. The identity cache in the shared state is asked before the worker pool, so only a
 * miss pays for opening the archive.
 */
#include "engine/sefaz_company.hpp"

#include "engine/backend_client.hpp"
#include "engine/cpu_work.hpp"
#include "engine/sefaz_settings.hpp"
#include "engine/strict_base64.hpp"
#include "fiscal_core/text.hpp"
#include "fiscal_crypto/certificate/secret.hpp"
#include "fiscal_sefaz/client/identity_cache.hpp"

namespace engine {
namespace {

Refusal company_list_refusal(const BackendFetchError& failure) {
  switch (failure.kind) {
    case BackendFetchError::Kind::Send:
      return {"Falha ao buscar engine-companies: " + failure.message,
              "integration_api_unreachable"};
    case BackendFetchError::Kind::Body:
      return {"Corpo da resposta da API do Tolvara: " + failure.message, "integration_api_body"};
    case BackendFetchError::Kind::Status:
      // Only the start of the body is quoted, so that a long error page does not fill the refusal.
      return {"HTTP " + std::to_string(failure.status) +
                  " da API do Tolvara ao listar engine-companies: " +
                  fiscal::first_chars(failure.body, 500),
              "integration_api_http_error"};
    // Leaves the switch, so that the return below also covers a value outside the enum.
    case BackendFetchError::Kind::Json:
      break;
  }
  return {"JSON invalido da API do Tolvara: " + failure.message, "integration_api_json"};
}

// An identity opened lately from the same archive and passphrase is used again; otherwise the
// archive is opened on the worker pool, off the I/O loop, and kept.
boost::asio::awaitable<fiscal::Result<fiscal::sefaz::SefazClient>> company_client(
    const AppState& state, std::span<const unsigned char> archive, std::string_view passphrase) {
  auto identity = state.identities->find(archive, passphrase);
  if (!identity) {
    // The lambda and both views borrow the caller's buffers, so these must live until this await
    // ends; open_sefaz_company keeps them as locals across its own await.
    auto opened = co_await run_on_workers(
        *state.workers, [&] { return state.identities->open(archive, passphrase); });
    if (!opened) co_return fiscal::err(std::move(opened).error());
    identity = std::move(*opened);
  }
  // Settings are read anew for each client, even when the identity came from the cache, and the
  // transfer loop is the backend client's own.
  co_return fiscal::sefaz::new_sefaz_http_client(
      std::move(identity), sefaz_client_options(*state.environment, state.backend_client->loop()));
}

}  // namespace

boost::asio::awaitable<fiscal::Result<SefazCompany, Refusal>> open_sefaz_company(
    const AppState& state, std::string key, std::int32_t company_id,
    RowListDecoder<EngineRow> decode) {
  auto companies = co_await fetch_engine_companies(state, std::move(key), decode);
  if (!companies) co_return fiscal::err(company_list_refusal(companies.error()));
  auto row = find_engine_row(std::move(*companies), company_id);
  if (!row)
    co_return fiscal::err(
        Refusal{"Empresa não encontrada em engine-companies (companyId).", "company_not_found"});

  // The archive and its passphrase are wiped as soon as the request lets go of them.
  const fiscal::SecretText passphrase(
      std::string(fiscal::trim_white_space(row->passphrase.view())));
  // Trimmed first because the decoder refuses white space anywhere: a trailing newline alone would
  // fail as symbol 10.
  auto decoded = decode_base64_strict(fiscal::trim_white_space(row->pfx_base64.view()));
  if (!decoded)
    co_return fiscal::err(Refusal{"PFX base64 inválido: " + decoded.error(), "pfx_base64"});
  const fiscal::SecretBytes archive(std::move(*decoded));

  auto client = co_await company_client(state, archive.value(), passphrase.view());
  if (!client)
    co_return fiscal::err(Refusal{"Certificado A1: " + client.error().display(), "certificate"});
  co_return SefazCompany{std::move(*row), std::move(*client)};
}

}  // namespace engine
