#pragma once

#include <string_view>

namespace engine {

// One plain line on standard error, written whole so that lines of different threads never mix.
void log_line(std::string_view line);

// Writes the line and ends the process at once with exit code 1: nothing is drained.
[[noreturn]] void exit_with_line(std::string_view line);

}  // namespace engine
