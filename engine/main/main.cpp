#include <csignal>
#include <exception>
#include <memory>
#include <thread>

#include "engine/environment.hpp"
#include "engine/log.hpp"
#include "engine/run_engine.hpp"

int main() {
  // A peer that goes away mid-reply must end that connection, not the process.
  std::signal(SIGPIPE, SIG_IGN);

  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::unique_ptr<engine::IoPool> pool;
  try {
    pool = std::make_unique<engine::IoPool>(threads);
  } catch (const std::exception& failure) {
    engine::log_line(std::string("Failed building the Runtime: ") + failure.what());
    return 101;
  }
  return engine::run_engine(std::make_shared<engine::ProcessEnvironment>(), *pool);
}
