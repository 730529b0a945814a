/*
 * Judges XML with outside programs, chiefly xmllint. The document is written to a temporary file,
 * the program is looked up on PATH and spawned without a shell, and its exit code and combined
 * output come back as a JudgeRun. The assertion helpers turn that into a GoogleTest result, so a
 * program that is missing or cannot start counts as a failure. The schema and fixture folders come
 * from macros set outside the code.
 */
#include "xml_judge.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace test_support {
namespace {

namespace fs = std::filesystem;

std::string find_on_path(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs{path ? path : ""};
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An empty PATH entry means the current directory, by the shell's convention.
    const fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// A file that removes itself; mkstemp keeps parallel test processes apart.
class TempXmlFile {
 public:
  explicit TempXmlFile(std::string_view xml) {
    std::string pattern = (fs::temp_directory_path() / "xml-judge-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    // On failure path_ stays empty, which run_judge checks before it starts the program.
    if (fd < 0) return;
    path_ = pattern;
    std::size_t written = 0;
    // write may accept fewer bytes than asked, so the loop carries on from where the last call
    // stopped.
    while (written < xml.size()) {
      const auto n = ::write(fd, xml.data() + written, xml.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  ~TempXmlFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TempXmlFile(const TempXmlFile&) = delete;
  TempXmlFile& operator=(const TempXmlFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Arguments go to the program as separate strings, so XPath expressions and paths need no quoting.
JudgeRun run_program(const std::string& program, const std::vector<std::string>& arguments) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {-1, "pipe failed"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output and standard error share one pipe, which keeps messages in the order they were
  // written.
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);

  // These pointers refer to the strings of program and arguments, which must stay unchanged until
  // the spawn; the list has to end with a null pointer.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  JudgeRun run;
  if (spawned != 0) {
    ::close(pipe_fds[0]);
    run.output = "could not start " + program;
    return run;
  }
  char buffer[4096];
  // The read ends when no write end is left open, hence the parent closes its own copy first.
  // Draining before waitpid matters too: a child with more output than the pipe holds would block
  // while the parent waited for it.
  for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    run.output.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

::testing::AssertionResult verdict(const JudgeRun& run) {
  if (run.exit_code == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "exit " << run.exit_code << ": " << run.output;
}

}  // namespace

// The temporary file's path becomes the last argument, after the options. The file lives until
// this function returns, by which time the program has been waited for.
JudgeRun run_judge(std::string_view program, const std::vector<std::string>& arguments,
                   std::string_view xml) {
  const std::string found = find_on_path(program);
  if (found.empty()) return {-1, std::string(program) + " not found on PATH"};
  const TempXmlFile file{xml};
  if (file.path().empty()) return {-1, "could not write a temporary file"};
  std::vector<std::string> all = arguments;
  all.push_back(file.path());
  return run_program(found, all);
}

JudgeRun run_xmllint(const std::vector<std::string>& arguments, std::string_view xml) {
  return run_judge("xmllint", arguments, xml);
}

std::string schema_path(std::string_view schema_file) {
  return (fs::path(FISCAL_SCHEMA_DIR) / schema_file).string();
}

::testing::AssertionResult validates_against(std::string_view schema_file, std::string_view xml) {
  // --nonet keeps xmllint from fetching anything over the network, and --noout leaves out the
  // document itself, so the output in a failure is just its messages.
  return verdict(run_xmllint({"--noout", "--nonet", "--schema", schema_path(schema_file)}, xml));
}

::testing::AssertionResult is_well_formed(std::string_view xml) {
  return verdict(run_xmllint({"--noout", "--nonet"}, xml));
}

// A failing xmllint, as when the expression matches no node, marks the test failed but does not
// stop it; the value returned is then the error text.
std::string xpath_value(std::string_view xml, std::string_view expression) {
  const JudgeRun run = run_xmllint({"--nonet", "--xpath", std::string(expression)}, xml);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  std::string value = run.output;
  // Drops one trailing newline, so output of 42 and a newline gives 42; further newlines stay.
  if (value.ends_with('\n')) value.pop_back();
  return value;
}

std::string read_fixture(std::string_view relative_path) {
  std::ifstream in(fs::path(FISCAL_SEFAZ_FIXTURES_DIR) / relative_path, std::ios::binary);
  // A missing fixture is a non-fatal failure: the test goes on with an empty string.
  EXPECT_TRUE(in.good()) << "missing fixture " << relative_path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace test_support
