#pragma once

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

/// tools/level_server as its own process on 127.0.0.1, with its database in
/// a file of the test's: the real peer of the game's online client. Port 0
/// takes any free port; the ports it took are read from its first line.
/// Stopped (SIGTERM, then SIGKILL after a bounded wait) when this goes, and
/// by the system when the test process dies first.
class LevelServerProcess {
 public:
  LevelServerProcess(const std::filesystem::path& database, int port = 0, int uploadPort = 0) {
    const std::string binary = LEVEL_SERVER_BINARY;
    std::vector<std::string> args = {
        binary, "--db", database.string(), "--port", std::to_string(port), "--upload-port", std::to_string(uploadPort)};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return;
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls between fork and exec.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) ::_exit(127);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    output_ = out[0];
    if (pid_ > 0) ReadPorts();
  }
  ~LevelServerProcess() {
    Stop();
    if (output_ >= 0) ::close(output_);
  }
  LevelServerProcess(const LevelServerProcess&) = delete;
  LevelServerProcess& operator=(const LevelServerProcess&) = delete;

  bool running() const { return pid_ > 0 && port_ > 0; }
  int port() const { return port_; }
  int uploadPort() const { return uploadPort_; }
  const std::string& firstLine() const { return line_; }

  /// Stops the server and returns its exit status (0: a clean stop, its
  /// sanitizers content); -1 when it had to be killed or never ran.
  int Stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 500; ++i) {  // up to 10 s
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      ::usleep(20'000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    return -1;
  }

 private:
  // "level_server: listening on HOST port P, uploads on port U, ..."
  void ReadPorts() {
    char c = 0;
    while (line_.size() < 512) {
      pollfd p{output_, POLLIN, 0};
      if (::poll(&p, 1, 10'000) <= 0 || ::read(output_, &c, 1) != 1 || c == '\n') break;
      line_ += c;
    }
    std::sscanf(line_.c_str(), "level_server: listening on %*s port %d, uploads on port %d", &port_, &uploadPort_);
  }

  pid_t pid_ = -1;
  int output_ = -1;
  int port_ = 0;
  int uploadPort_ = 0;
  std::string line_;
};

}  // namespace testing_support
