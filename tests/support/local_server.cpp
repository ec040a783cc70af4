#include "support/local_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace lbtest {

LocalServerProcess::LocalServerProcess(const std::vector<std::string>& extraArgs) {
  outPath_ = dir_.path() + "/localserver.out";
  std::vector<std::string> args = {std::string(LANEBEAT_BINARY_DIR) + "/localserver", "--port", "0", "--data",
                                   std::string(LANEBEAT_BINARY_DIR) + "/server"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out);
  if (pid_ < 0) return;
  // Waits for the listening line, or for the child to end without one. The
  // bound is only there so a broken server fails the test instead of hanging.
  for (int i = 0; i < 3000; ++i) {
    std::string text = Output();
    size_t at = text.find("localserver: listening game 127.0.0.1:");
    if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
      std::sscanf(text.c_str() + at, "localserver: listening game 127.0.0.1:%d notify 127.0.0.1:%d http 127.0.0.1:%d",
                  &gamePort_, &notifyPort_, &httpPort_);
      return;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    ::usleep(5000);
  }
}

LocalServerProcess::~LocalServerProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::string LocalServerProcess::Output() const { return ReadFile(outPath_); }

}  // namespace lbtest
