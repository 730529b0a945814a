#pragma once

#include "engine/app_state.hpp"
#include "engine/http_types.hpp"
#include "engine/manifestacao_body.hpp"

namespace engine {

// POST /api/v1/manifestacao: one recipient-manifestation event for one NF-e, signed with the
// company's certificate from the monitor backend and sent to SEFAZ. Every outcome is a 200
// reply {cStat, error, nProt, ok, xMotivo}.
asio::awaitable<Response> manifestacao_handler(const AppState& state, ManifestacaoBody body,
                                               Request request);

}  // namespace engine
