/*
 * Gathers the options for one SEFAZ client from the environment and the transfer loop it is
 * handed.
 */
#include "engine/sefaz_settings.hpp"

#include "engine/backend_client.hpp"

namespace engine {

fiscal::sefaz::SefazClientOptions sefaz_client_options(
    const Environment& env, std::shared_ptr<fiscal::http::CurlMultiLoop> loop) {
  fiscal::sefaz::SefazClientOptions options;
  options.loop = std::move(loop);
  options.proxies = proxy_settings(env);
  // An empty variable counts as unset, here and below, and leaves the option at its default.
  if (auto file = env.get("FISCAL_SEFAZ_CA_FILE"); file && !file->empty())
    options.extra_ca_file = std::move(file);
  if (auto base = env.get("FISCAL_SEFAZ_BASE_URL"); base && !base->empty())
    options.base_url = std::move(base);
  return options;
}

}  // namespace engine
