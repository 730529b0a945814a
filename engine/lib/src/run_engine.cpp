#include "engine/run_engine.hpp"

#include <cstdlib>

#include <boost/asio/co_spawn.hpp>

#include "engine/app_state.hpp"
#include "engine/auto_nfe.hpp"
#include "engine/listen_address.hpp"
#include "engine/listener.hpp"
#include "engine/log.hpp"

namespace engine {

int run_engine(std::shared_ptr<const Environment> env, IoPool& pool) {
  const auto endpoint = parse_socket_address(select_listen_address(*env));
  if (!endpoint) exit_with_line("FISCAL_DOCUMENTS_ENGINE_ADDR invalido: " + endpoint.error());

  auto built = build_app_state(env);
  if (!built) {
    log_line("Failed building the backend HTTP client: " + built.error().display());
    std::_Exit(1);
  }
  AppState state = std::move(*built);
  const std::string api_base_url = *state.api_base_url;
  start_auto_nfe(state, pool.next_executor());
  auto router = build_router(state);
  log_line("Tolvara API base: " + api_base_url);

  auto listener = Listener::bind(pool.main_context().get_executor(), *endpoint);
  if (!listener)
    exit_with_line("nao foi possivel escutar em " + format_socket_address(*endpoint) + ": " +
                   os_error_text(listener.error()));
  log_line("Motor fiscal Tolvara http://" + format_socket_address(*endpoint) +
           " - /health, /api/v1/meta");

  asio::co_spawn(pool.main_context(),
                 listener->run(router, {}, [&pool] { return pool.next_executor(); }),
                 [](std::exception_ptr failure, auto ec) {
                   if (failure) exit_with_line("servidor encerrado: accept loop failed");
                   exit_with_line("servidor encerrado: " + os_error_text(ec));
                 });

  pool.run();
  return 0;
}

}  // namespace engine
