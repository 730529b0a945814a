#include <csignal>
#include <memory>
#include <string>

#include "engine/environment.hpp"
#include "engine/freed_memory.hpp"
#include "engine/log.hpp"
#include "engine/run_engine.hpp"

int main() {
  // A peer that goes away mid-reply must end that connection, not the process.
  std::signal(SIGPIPE, SIG_IGN);
  engine::map_large_blocks_apart();

  auto runtime = engine::Runtime::create({});
  if (!runtime) {
    engine::log_line("Failed building the Runtime: " + runtime.error());
    return 101;
  }
  return engine::run_engine(std::make_shared<engine::ProcessEnvironment>(), **runtime);
}
