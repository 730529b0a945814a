/*
 * Runs shell command lines and captures their result, and quotes text so that it survives the
 * shell as one word.
 */
#include "test_pki/command.hpp"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace fiscal::test {

CommandOutcome run_command(const std::string& command_line) {
  CommandOutcome outcome{-1, {}};
  FILE* pipe = popen((command_line + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return outcome;
  std::array<char, 4096> buffer;
  std::size_t read = 0;
  while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    outcome.output.append(buffer.data(), read);
  const int status = pclose(pipe);
  // A shell that did not exit normally, for instance one killed by a signal, gives -1, as a failed
  // popen does.
  outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

std::string shell_quote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    // A single quote cannot stand inside single quotes, so the word is closed, an escaped quote
    // added and the word reopened: it's becomes 'it'\''s'.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

std::string quoted_path(const std::filesystem::path& path) {
  return shell_quote(path.string());
}

}  // namespace fiscal::test
