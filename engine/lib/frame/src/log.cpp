/*
 * Writes each line with its newline to standard error, going on after a short write and giving up
 * at the first one that fails.
 */
#include "engine/log.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace engine {

void log_line(std::string_view line) {
  std::string whole(line);
  whole += '\n';
  for (std::size_t written = 0; written < whole.size();) {
    const ssize_t n = ::write(STDERR_FILENO, whole.data() + written, whole.size() - written);
    if (n <= 0) return;
    written += static_cast<std::size_t>(n);
  }
}

void exit_with_line(std::string_view line) {
  log_line(line);
  // Ends the process without running destructors or atexit handlers.
  std::_Exit(1);
}

}  // namespace engine
