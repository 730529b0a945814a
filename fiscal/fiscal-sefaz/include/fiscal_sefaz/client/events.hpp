#pragma once

#include <boost/asio/awaitable.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "fiscal_sefaz/client/sefaz_client.hpp"
#include "fiscal_sefaz/response_parsers/dist_dfe_response.hpp"
#include "fiscal_sefaz/response_parsers/event_response.hpp"

namespace fiscal::sefaz {

// Builds, signs (RSA-SHA1) and sends one recipient-manifestation event to the national event
// reception service of the environment (tp_amb 1 production, other values homologation).
boost::asio::awaitable<Result<EventResponse>> send_manifestacao_event(
    const SefazClient& client, int tp_amb, std::string access_key, std::string tp_evento,
    std::optional<std::string> justification, std::uint32_t n_seq_evento, std::string cnpj);

// Asks the national DF-e distribution for the documents of a company from a last NSU or for
// one access key.
boost::asio::awaitable<Result<DistDfeResponse>> dist_dfe_nfe(const SefazClient& client, int tp_amb,
                                                             std::string uf, std::string cnpj,
                                                             std::optional<std::string> last_nsu,
                                                             std::optional<std::string> access_key);
boost::asio::awaitable<Result<DistDfeResponse>> dist_dfe_cte(const SefazClient& client, int tp_amb,
                                                             std::string uf, std::string cnpj,
                                                             std::optional<std::string> last_nsu,
                                                             std::optional<std::string> access_key);

}  // namespace fiscal::sefaz
