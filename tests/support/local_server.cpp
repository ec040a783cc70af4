#include "support/local_server.h"

#include "support/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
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
  args_ = {std::string(LANEBEAT_BINARY_DIR) + "/localserver", "--data",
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
  StartOnFreePorts();
}

namespace {

// The lowest port the system hands out to connecting sockets. A port it
// picked for a listener (port 0) can go to another test's outgoing
// connection while a killed server is down, and the restart on the same
// ports then fails; ports below that range are never handed out so.
int EphemeralLow() {
  int low = 0, high = 0;
  if (FILE* f = std::fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
    if (std::fscanf(f, "%d %d", &low, &high) != 2) low = 0;
    std::fclose(f);
  }
  return low;
}

bool PortsWereBusy(const std::string& output) {
  return output.find("localserver: cannot listen") != std::string::npos ||
         output.find("localserver: cannot serve") != std::string::npos;
}

}  // namespace

void LocalServerProcess::StartOnFreePorts() {
  constexpr int kFirst = 12000;
  const int low = EphemeralLow();
  if (low - kFirst < 4000) {
    std::vector<std::string> args = args_;
    args.insert(args.end(), {"--port", "0"});
    Start(args);
    return;
  }
  // Another test's server may hold a port picked here: pick again.
  static std::mt19937 rng{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  std::uniform_int_distribution<int> pick(kFirst, low - 1);
  for (int attempt = 0; attempt < 20; ++attempt) {
    int ports[4];
    for (int i = 0; i < 4; ++i) {
      bool taken;
      do {
        ports[i] = pick(rng);
        taken = std::find(ports, ports + i, ports[i]) != ports + i;
      } while (taken);
    }
    Start(WithPorts(ports));
    if (Ready() || !PortsWereBusy(Output())) return;
  }
}

std::vector<std::string> LocalServerProcess::WithPorts(const int ports[4]) const {
  std::vector<std::string> args = args_;
  args.insert(args.end(), {"--ports", std::to_string(ports[0]) + "," + std::to_string(ports[1]) + "," +
                                          std::to_string(ports[2]) + "," + std::to_string(ports[3])});
  return args;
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
  // A port can still be held a moment by a connection the kill left behind.
  for (int attempt = 0; attempt < 50; ++attempt) {
    Start(WithPorts(ports));
    if (Ready() || !PortsWereBusy(Output())) break;
    earlier_ += Output();
    ::usleep(100000);
  }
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
