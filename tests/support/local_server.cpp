#include "support/local_server.h"

#include "support/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <regex>

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/process_logs.h"
#include "support/road_text.h"

namespace lbtest {

LocalServerProcess::LocalServerProcess(const std::vector<std::string>& extraArgs) {
  outPath_ = dir_.path() + "/localserver.out";
  // Each server keeps its accounts in its own folder, so every test meets
  // new players; a test that restarts a server passes its own --state.
  args_ = {std::string(LANEBEAT_BINARY_DIR) + "/localserver", "--port", "0", "--data",
           std::string(LANEBEAT_BINARY_DIR) + "/server", "--state", dir_.path() + "/state"};
  args_.insert(args_.end(), extraArgs.begin(), extraArgs.end());
  // The simulated opponent keeps real time while a stepped game does not:
  // a short wait keeps the game's own 25 s of waiting out of reach.
  if (std::find(args_.begin(), args_.end(), "--match-wait") == args_.end())
    args_.insert(args_.end(), {"--match-wait", kMatchWaitMs});
  // scripts/answer_seeds: what every server of a road sends, for the answer
  // fuzz target's seeds.
  if (const char* record = std::getenv("LANEBEAT_RECORD_ANSWERS"); record != nullptr && *record != '\0') {
    static int serial = 0;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "server";
    for (char& ch : name)
      if (ch == '/') ch = '_';
    args_.insert(args_.end(), {"--record-answers", std::string(record) + "/" + name + "-" + std::to_string(++serial) + ".bin"});
  }
  ArmTimeoutReport();
  WatchLog(this, "localserver", outPath_);
  // The last --state given is the server's.
  std::string state = dir_.path() + "/state";
  for (size_t i = 0; i + 1 < args_.size(); ++i)
    if (args_[i] == "--state") state = args_[i + 1];
  secretsPath_ = state + "/issued_secrets.txt";
  WatchSecrets(this, secretsPath_);
  Start(args_);
}

void LocalServerProcess::Start(const std::vector<std::string>& args) {
  gamePort_ = notifyPort_ = httpPort_ = pushPort_ = 0;
  exitStatus_ = -1;
  pid_ = StartWithOutput(args, outPath_);
  if (pid_ < 0) return;
  // Waits for the listening line, or for the child to end without one. The
  // bound is only there so a broken server fails the test instead of hanging.
  for (int i = 0; i < 3000; ++i) {
    std::string text = Output();
    size_t at = text.find("localserver: listening game 127.0.0.1:");
    if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
      std::sscanf(text.c_str() + at,
                  "localserver: listening game 127.0.0.1:%d notify 127.0.0.1:%d http 127.0.0.1:%d push 127.0.0.1:%d",
                  &gamePort_, &notifyPort_, &httpPort_, &pushPort_);
      return;
    }
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return;
    }
    ::usleep(5000);
  }
}

void LocalServerProcess::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

bool LocalServerProcess::Restart() {
  const int ports[4] = {gamePort_, notifyPort_, httpPort_, pushPort_};
  Kill();
  earlier_ += Output();
  std::vector<std::string> args = args_;
  args.insert(args.end(), {"--ports", std::to_string(ports[0]) + "," + std::to_string(ports[1]) + "," +
                                          std::to_string(ports[2]) + "," + std::to_string(ports[3])});
  Start(args);
  return Ready() && gamePort_ == ports[0] && notifyPort_ == ports[1] && httpPort_ == ports[2] && pushPort_ == ports[3];
}

LocalServerProcess::~LocalServerProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  ExpectNoSecrets("local server", earlier_ + Output());
  ForgetLog(this);
  ForgetSecrets(this);
}

std::string LocalServerProcess::Output() const { return ReadFile(outPath_); }

bool LocalServerProcess::WaitFor(const std::string& text, size_t times, int boundMs) const {
  // The bound is real time, whatever the polls cost on a loaded machine.
  const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  while (Count(Output(), text) < times) {
    if (std::chrono::steady_clock::now() >= bound) return false;
    ::usleep(20000);
  }
  return true;
}

std::string LocalServerProcess::GameConfigXml(const std::string& bundleDir) const {
  return std::regex_replace(ReadFile(bundleDir + "/GameConfig.xml"), std::regex("<HttpURL>[^<]*</HttpURL>"),
                            "<HttpURL>" + HttpBase() + "</HttpURL>");
}

}  // namespace lbtest
