#include "engine/run_engine.hpp"

#include <csignal>

#include <boost/asio/signal_set.hpp>

#include "engine/app_state.hpp"
#include "engine/auto_nfe.hpp"
#include "engine/engine_routes.hpp"
#include "engine/listen_address.hpp"
#include "engine/log.hpp"

namespace engine {

int run_engine(std::shared_ptr<const Environment> env, Runtime& runtime) {
  const auto endpoint = parse_socket_address(select_listen_address(*env));
  if (!endpoint) exit_with_line("FISCAL_DOCUMENTS_ENGINE_ADDR invalido: " + endpoint.error());

  // The backend HTTP client runs its transfers on the runtime's transfer loop.
  const auto& transfers = runtime.transfers();
  if (!transfers)
    exit_with_line("Failed building the backend HTTP client: " + transfers.error().display());
  const AppState state = build_app_state(env, runtime.workers(), *transfers);
  const std::string api_base_url = *state.api_base_url;
  start_auto_nfe(state, runtime.loops().next_executor());
  auto router = build_router(state);
  log_line("Tolvara API base: " + api_base_url);

  auto bound = runtime.serve(*endpoint, router, {},
                             [](std::exception_ptr failure, boost::system::error_code ec) {
                               if (failure)
                                 exit_with_line("servidor encerrado: accept loop failed");
                               if (ec) exit_with_line("servidor encerrado: " + os_error_text(ec));
                             });
  if (!bound)
    exit_with_line("nao foi possivel escutar em " + format_socket_address(*endpoint) + ": " +
                   os_error_text(bound.error()));
  log_line("Motor fiscal Tolvara http://" + format_socket_address(*endpoint) +
           " - /health, /api/v1/meta");
  // With port 0 the system picks the port, and the banner keeps the address as configured: the
  // one bound follows it, for whoever started the engine to connect to.
  if (endpoint->port() == 0)
    log_line("Motor fiscal Tolvara escutando em http://" + format_socket_address(*bound));

  // SIGTERM or SIGINT: stop accepting, let the requests in flight finish within the bound, then
  // end. A second signal ends at once.
  asio::signal_set signals(runtime.loops().main_context(), SIGTERM, SIGINT);
  signals.async_wait([&](const boost::system::error_code& ec, int) {
    if (ec) return;
    runtime.shut_down();
    log_line("Motor fiscal Tolvara encerrando: aguardando as requisicoes em andamento");
    signals.async_wait([&runtime](const boost::system::error_code& again, int) {
      if (!again) runtime.stop();
    });
  });

  runtime.run();
  return 0;
}

}  // namespace engine
