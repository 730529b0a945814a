#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace fiscal::test {

struct CommandOutcome {
  int exit_code;       // 127 when the tool is not installed
  std::string output;  // standard output and standard error, interleaved
};

// Runs a shell command line. Tests use it for outside judges (openssl, xmlsec1, xmllint, curl);
// a missing tool shows as a failing exit code, never as a skipped test.
CommandOutcome run_command(const std::string& command_line);

// The text as one single-quoted shell word.
std::string shell_quote(std::string_view text);
std::string quoted_path(const std::filesystem::path& path);

}  // namespace fiscal::test
