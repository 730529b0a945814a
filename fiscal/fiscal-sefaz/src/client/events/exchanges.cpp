/*
 * Sends three kinds of request over a company's client: the signed recipient event and the NF-e
 * and CT-e distribution queries. Each builds its request, picks the address, wraps the request in
 * a SOAP envelope and passes the result to one shared exchange, which posts it and parses the
 * reply. The first failing step ends the call, so nothing is posted for a request that could not
 * be built in full. The client is held by reference while the transfer is suspended, so the caller
 * must keep it alive until the result arrives.
 */
#include "fiscal_crypto/certificate/sign.hpp"
#include "fiscal_sefaz/client/events.hpp"
#include "fiscal_sefaz/client/soap_envelope.hpp"
#include "fiscal_sefaz/request_builders/autorizacao/dist_dfe_request.hpp"
#include "fiscal_sefaz/request_builders/helpers/event_batch.hpp"
#include "fiscal_sefaz/request_builders/helpers/event_builders.hpp"

namespace fiscal::sefaz {
namespace {

// Posts the envelope and reads SEFAZ's answer with the reply's own parser.
template <class Reply>
boost::asio::awaitable<Result<Reply>> exchange(const SefazClient& client, std::string address,
                                               std::string action, std::string envelope,
                                               Result<Reply> (*parse)(std::string_view)) {
  auto body =
      co_await post_soap(client, std::move(address), std::move(action), std::move(envelope));
  // The parser sees only the body of a successful post; a transport or HTTP failure keeps its own
  // error and merely changes result type.
  if (!body) co_return err(std::move(body).error());
  co_return parse(*body);
}

}  // namespace

boost::asio::awaitable<Result<EventResponse>> send_manifestacao_event(
    const SefazClient& client, int tp_amb, std::string access_key, std::string tp_evento,
    std::optional<std::string> justification, std::uint32_t n_seq_evento, std::string cnpj) {
  // The event text must be final here, because the signature covers its content and a later edit
  // would invalidate it.
  const std::string event = build_manifestacao_event(access_key, tp_evento, justification,
                                                     n_seq_evento, tp_amb, cnpj, client.clock);
  const SefazIdentity& identity = *client.identity;
  // The key prepared when the archive was opened spares reading the PEM again for each event.
  // Without one, the PEM route is taken so that the caller gets a specific signing error.
  auto signed_event = identity.signing_key
                          ? sign_event(event, *identity.signing_key, false)
                          : sign_event(event, identity.material.private_key_pem.view(),
                                       identity.material.certificate_pem, false);
  if (!signed_event)
    co_return err(FiscalError::certificate("Assinatura XML do evento de manifestação: " +
                                           signed_event.error().display()));
  // The clock is read anew for the batch number, so it can fall a second later than the time
  // written in the event.
  const std::string batch = build_env_evento(new_id_lote(client.clock), *signed_event);

  auto address = sefaz_service_url(tp_amb, "RecepcaoEvento");
  if (!address) co_return err(std::move(address).error());
  const SefazServiceInfo& info = service_info(SefazService::RecepcaoEvento);
  // The receiver is the national environment, so "AN" is what the envelope checks against the
  // state-code table.
  auto envelope = soap_envelope(batch, "AN", info);
  if (!envelope) co_return err(std::move(envelope).error());

  co_return co_await exchange(client, std::move(*address), soap_action_nfe(info),
                              std::move(*envelope), parse_evento_response);
}

boost::asio::awaitable<Result<DistDfeResponse>> dist_dfe_nfe(
    const SefazClient& client, int tp_amb, std::string uf, std::string cnpj,
    std::optional<std::string> last_nsu, std::optional<std::string> access_key) {
  // The company's own uf goes into the query only; the envelope below is again made out to "AN". A
  // uf without a state code stops here, before any address lookup.
  auto request = build_dist_dfe_nfe(uf, cnpj, last_nsu, access_key, tp_amb);
  if (!request) co_return err(std::move(request).error());
  auto address = sefaz_service_url(tp_amb, "NfeDistribuicaoDFe");
  if (!address) co_return err(std::move(address).error());
  const SefazServiceInfo& info = service_info(SefazService::NfeDistribuicaoDFe);
  auto envelope = soap_envelope_nfe_dist(*request, "AN", info);
  if (!envelope) co_return err(std::move(envelope).error());

  co_return co_await exchange(client, std::move(*address), soap_action_nfe(info),
                              std::move(*envelope), parse_dist_dfe_response);
}

// Works as dist_dfe_nfe does, except that the address is fixed and the envelope checks no state,
// so building the query is the one step that can fail before the post.
boost::asio::awaitable<Result<DistDfeResponse>> dist_dfe_cte(
    const SefazClient& client, int tp_amb, std::string uf, std::string cnpj,
    std::optional<std::string> last_nsu, std::optional<std::string> access_key) {
  auto request = build_dist_dfe_cte(uf, cnpj, last_nsu, access_key, tp_amb);
  if (!request) co_return err(std::move(request).error());
  const SefazServiceInfo& info = cte_distribution_info();
  const std::string envelope = soap_envelope_cte_dist(*request, info);

  co_return co_await exchange(client, std::string(cte_distribution_url(tp_amb)),
                              soap_action_cte(info), envelope, parse_dist_dfe_response);
}

}  // namespace fiscal::sefaz
