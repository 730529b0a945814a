#include "engine/run_engine.hpp"

#include <csignal>
#include <cstdlib>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "engine/app_state.hpp"
#include "engine/auto_nfe.hpp"
#include "engine/backend_client.hpp"
#include "engine/listen_address.hpp"
#include "engine/listener.hpp"
#include "engine/log.hpp"

namespace engine {
namespace {

// How long requests in flight may take to finish once the engine is told to stop: a
// manifestation already sent to SEFAZ gets its answer unless SEFAZ takes longer than this.
constexpr auto kDrainBound = std::chrono::seconds(10);
constexpr auto kDrainPoll = std::chrono::milliseconds(20);

// Waits, on the main loop, until no request is inside the gate or the bound has passed, then
// ends every loop.
asio::awaitable<void> drain_then_stop(const RequestGate& gate, IoPool& pool) {
  asio::steady_timer timer(co_await asio::this_coro::executor);
  const auto deadline = std::chrono::steady_clock::now() + kDrainBound;
  while (gate.in_flight() > 0 && std::chrono::steady_clock::now() < deadline) {
    timer.expires_after(kDrainPoll);
    co_await timer.async_wait(asio::as_tuple(asio::use_awaitable));
  }
  if (const std::size_t cut = gate.in_flight(); cut > 0)
    log_line("encerrando com " + std::to_string(cut) + " requisicoes em andamento");
  pool.stop();
}

}  // namespace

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
                 [](std::exception_ptr failure, boost::system::error_code ec) {
                   if (failure) exit_with_line("servidor encerrado: accept loop failed");
                   if (ec) exit_with_line("servidor encerrado: " + os_error_text(ec));
                 });

  // SIGTERM or SIGINT: stop accepting, let the requests in flight finish within the bound, then
  // end. A second signal ends at once.
  asio::signal_set signals(pool.main_context(), SIGTERM, SIGINT);
  signals.async_wait([&](const boost::system::error_code& ec, int) {
    if (ec) return;
    listener->stop();
    log_line("Motor fiscal Tolvara encerrando: aguardando as requisicoes em andamento");
    asio::co_spawn(pool.main_context(), drain_then_stop(listener->gate(), pool), asio::detached);
    signals.async_wait([&pool](const boost::system::error_code& again, int) {
      if (!again) pool.stop();
    });
  });

  pool.run();

  // The loops have ended. Certificate work still running finishes, then every transfer still
  // open is ended, before anything that waits for them is dropped with the loops.
  state.workers->join();
  state.backend_client->loop()->stop();
  return 0;
}

}  // namespace engine
