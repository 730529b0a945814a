/*
 * Runs a program as a child process and follows it through its standard error, which is connected
 * to a pipe. No background thread reads that pipe: the waiting calls and `output` pump it into
 * `output_`, which keeps everything read so far. The engine wrapper builds on this, starting the
 * engine on port 0 and reading the real port from the line it prints.
 */
#include "engine_process.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace test_support {

std::string engine_binary() {
  return ENGINE_BINARY_PATH;
}

namespace {
// A TCP socket bound to some free port on 127.0.0.1; the caller owns the descriptor.
int bind_any_loopback_port(unsigned short& port) {
  // Close-on-exec keeps the socket out of programs started later, which would otherwise go on
  // holding the port.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("could not bind a loopback port");
  // Port 0 let the system choose, so the actual number is read back, in network byte order.
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}
}  // namespace

unsigned short free_loopback_port() {
  unsigned short port = 0;
  ::close(bind_any_loopback_port(port));
  return port;
}

ClosedLoopbackPort::ClosedLoopbackPort() : fd_(bind_any_loopback_port(port_)) {}

ClosedLoopbackPort::~ClosedLoopbackPort() {
  ::close(fd_);
}

ChildProcess::ChildProcess(const std::string& program,
                           const std::map<std::string, std::string>& env) {
  // Both ends close on exec. The copy that `dup2` makes on standard error does not inherit that
  // flag, so it alone reaches the program.
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> entries;
  for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
  // These pointers lead into `entries`, which must be complete first: growing it could move the
  // strings. {"A", "1"} becomes "A=1", and the null pointer ends the list.
  std::vector<char*> envp;
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(pipe_fds[1], STDERR_FILENO);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    ::execve(program.c_str(), argv, envp.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  // With the parent's write end closed, reading reports the end of the stream once the child's
  // side is gone.
  stderr_fd_ = pipe_fds[0];
}

// The child is killed and then waited for, so no zombie remains. One already reaped is left alone,
// as its pid may belong to another process by now.
ChildProcess::~ChildProcess() {
  if (!exited_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
  }
  if (stderr_fd_ >= 0) ::close(stderr_fd_);
}

// Makes at most one read of up to 4096 bytes, after waiting no longer than `timeout`. At the end
// of the stream or on a read error it sets `stderr_fd_` to -1, which tells the callers that no
// more will come.
void ChildProcess::pump(std::chrono::milliseconds timeout) {
  if (stderr_fd_ < 0) return;
  pollfd fd{stderr_fd_, POLLIN, 0};
  if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return;
  char buffer[4096];
  const ssize_t n = ::read(stderr_fd_, buffer, sizeof buffer);
  if (n > 0) {
    output_.append(buffer, static_cast<std::size_t>(n));
  } else {
    ::close(stderr_fd_);
    stderr_fd_ = -1;
  }
}

bool ChildProcess::wait_for_output(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The text is looked for before the end of the stream is checked, so a match in the last bytes
  // still counts.
  while (output_.find(text) == std::string::npos) {
    if (stderr_fd_ < 0 || std::chrono::steady_clock::now() >= deadline) return false;
    pump(std::chrono::milliseconds(50));
  }
  return true;
}

std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!exited_) {
    if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
      exited_ = true;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    // Reading while waiting keeps the child from blocking on a full pipe and never exiting.
    pump(std::chrono::milliseconds(20));
  }
  while (stderr_fd_ >= 0) pump(std::chrono::milliseconds(200));
  // A child killed by a signal has no exit code, though `exited_` is already set.
  if (!WIFEXITED(status_)) return std::nullopt;
  return WEXITSTATUS(status_);
}

void ChildProcess::signal(int number) {
  if (!exited_ && pid_ > 0) ::kill(pid_, number);
}

std::string ChildProcess::output() {
  pump(std::chrono::milliseconds(0));
  return output_;
}

EngineProcess::EngineProcess(std::map<std::string, std::string> env) {
  // `emplace` keeps a value the caller gave, whereas the address below replaces any.
  env.emplace("FISCAL_DOCUMENTS_AUTO_DISABLED", "1");
  // The system picks the port, so no other process can take it first; the engine says which.
  env["FISCAL_DOCUMENTS_ENGINE_ADDR"] = "127.0.0.1:0";
  // Owned by the member before anything below throws, so a failed start still kills and reaps the
  // child.
  process_ = std::make_unique<ChildProcess>(engine_binary(), env);
  const std::string bound = "Motor fiscal Tolvara escutando em http://127.0.0.1:";
  // The engine writes each line whole at once, so the line is complete once its start is seen.
  if (!process_->wait_for_output(bound, std::chrono::seconds(10)))
    throw std::runtime_error("engine did not start: " + process_->output());
  const std::string output = process_->output();
  const std::size_t at = output.find(bound) + bound.size();
  const std::size_t end = output.find('\n', at);
  if (end == std::string::npos) throw std::runtime_error("engine gave no port: " + output);
  port_ = static_cast<unsigned short>(std::stoul(output.substr(at, end - at)));
}

}  // namespace test_support
