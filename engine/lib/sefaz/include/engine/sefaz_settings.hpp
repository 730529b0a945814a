#pragma once

#include <memory>

#include "engine/environment.hpp"
#include "fiscal_sefaz/client/sefaz_client.hpp"

namespace engine {

// How this request's SEFAZ client reaches SEFAZ, read when the client is built:
// FISCAL_SEFAZ_CA_FILE (authorities trusted beside the system's), FISCAL_SEFAZ_BASE_URL
// (replaces scheme, host and port of every SEFAZ address) and the proxy variables.
fiscal::sefaz::SefazClientOptions sefaz_client_options(
    const Environment& env, std::shared_ptr<fiscal::http::CurlMultiLoop> loop);

}  // namespace engine
