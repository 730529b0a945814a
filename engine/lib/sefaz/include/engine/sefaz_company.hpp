#pragma once

#include <cstdint>
#include <string>

#include "engine/app_state.hpp"
#include "engine/company_records.hpp"
#include "engine/internal_key.hpp"
#include "fiscal_sefaz/client/sefaz_client.hpp"

namespace engine {

// The company a SEFAZ request acts for: its row of the backend's list and the HTTPS client
// that presents its A1 certificate. Both are dropped with the request; the opened identity lives
// on in the identity cache and in the connections kept for it, and is wiped when the last lets go.
struct SefazCompany {
  EngineRow row;
  fiscal::sefaz::SefazClient client;
};

// What both SEFAZ endpoints do once the caller's key is accepted: fetch the company list with
// that key and read it with `decode`, take the first row with the id, decode its archive and
// build its SEFAZ client, opening the archive on the worker pool unless the same archive and
// passphrase were opened lately. Each failure is the refusal the endpoints share.
boost::asio::awaitable<fiscal::Result<SefazCompany, Refusal>> open_sefaz_company(
    const AppState& state, std::string key, std::int32_t company_id,
    RowListDecoder<EngineRow> decode);

}  // namespace engine
