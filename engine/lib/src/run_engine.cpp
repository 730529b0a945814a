#include "engine/run_engine.hpp"

#include <boost/asio/co_spawn.hpp>
#include <thread>
#include <vector>

#include "engine/app_state.hpp"
#include "engine/listen_address.hpp"
#include "engine/listener.hpp"
#include "engine/log.hpp"

namespace engine {

int run_engine(const Environment& env, boost::asio::io_context& io, unsigned threads) {
  const auto endpoint = parse_socket_address(select_listen_address(env));
  if (!endpoint) exit_with_line("FISCAL_DOCUMENTS_ENGINE_ADDR invalido: " + endpoint.error());

  AppState state = build_app_state(env);
  const std::string api_base_url = *state.api_base_url;
  auto router = build_router(state);
  log_line("Tolvara API base: " + api_base_url);

  auto listener = Listener::bind(io.get_executor(), *endpoint);
  if (!listener)
    exit_with_line("nao foi possivel escutar em " + format_socket_address(*endpoint) + ": " +
                   os_error_text(listener.error()));
  log_line("Motor fiscal Tolvara http://" + format_socket_address(*endpoint) +
           " - /health, /api/v1/meta");

  asio::co_spawn(io, listener->run(router), [](std::exception_ptr failure, auto ec) {
    if (failure) exit_with_line("servidor encerrado: accept loop failed");
    exit_with_line("servidor encerrado: " + os_error_text(ec));
  });

  std::vector<std::jthread> workers;
  for (unsigned i = 1; i < threads; ++i) workers.emplace_back([&io] { io.run(); });
  io.run();
  return 0;
}

}  // namespace engine
