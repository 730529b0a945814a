#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace test_support {

// A port on 127.0.0.1 that was free a moment ago (bound to port 0 and released).
unsigned short free_loopback_port();

// A port on 127.0.0.1 that refuses every connection for as long as this object lives: its
// socket is bound but never listens, so no other process can take the port meanwhile.
class ClosedLoopbackPort {
 public:
  ClosedLoopbackPort();
  ~ClosedLoopbackPort();
  ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
  ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;

  unsigned short port() const { return port_; }

 private:
  int fd_ = -1;
  unsigned short port_ = 0;
};

// Runs a program with exactly the given environment, capturing its standard error.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::map<std::string, std::string>& env);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  pid_t pid() const { return pid_; }

  // Waits until standard error holds `text`; false if the process ended or time ran out.
  bool wait_for_output(const std::string& text, std::chrono::milliseconds timeout);
  // The exit code, or nothing if it did not end in time (or was killed by a signal).
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
  std::string output();
  // Sends the process a signal (SIGTERM, SIGINT).
  void signal(int number);

 private:
  void pump(std::chrono::milliseconds timeout);

  pid_t pid_ = -1;
  int stderr_fd_ = -1;
  bool exited_ = false;
  int status_ = 0;
  std::string output_;
};

// The engine binary started on a loopback port the system picks, waiting for the line that
// names it. The Auto NFe
// cycle stays off unless `env` sets FISCAL_DOCUMENTS_AUTO_DISABLED itself.
class EngineProcess {
 public:
  explicit EngineProcess(std::map<std::string, std::string> env = {});
  unsigned short port() const { return port_; }
  ChildProcess& process() { return *process_; }

 private:
  unsigned short port_;
  std::unique_ptr<ChildProcess> process_;
};

std::string engine_binary();

}  // namespace test_support
