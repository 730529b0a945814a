#include <sched.h>

#include <csignal>
#include <exception>
#include <memory>
#include <thread>

#include "engine/environment.hpp"
#include "engine/log.hpp"
#include "engine/run_engine.hpp"

namespace {

// One loop per core this process may run on: a CPU set the operator gave it counts, not the
// machine's total, so loops never outnumber the cores they share.
unsigned usable_cores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
    return static_cast<unsigned>(CPU_COUNT(&cores));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

int main() {
  // A peer that goes away mid-reply must end that connection, not the process.
  std::signal(SIGPIPE, SIG_IGN);

  const unsigned threads = usable_cores();
  std::unique_ptr<engine::IoPool> pool;
  try {
    pool = std::make_unique<engine::IoPool>(threads);
  } catch (const std::exception& failure) {
    engine::log_line(std::string("Failed building the Runtime: ") + failure.what());
    return 101;
  }
  return engine::run_engine(std::make_shared<engine::ProcessEnvironment>(), *pool);
}
