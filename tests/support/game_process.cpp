/*
 * Runs the game as a headless child process for one test. The constructor settles which ports the
 * game sees, writes them into the data folder's Upgrade files, assembles the argument list and
 * starts the child with its output going to a file. The waiting methods poll that file and the
 * child's state together. They share pid_, exited_ and status_ with Stop: whichever call reaps the
 * child sets pid_ to -1, so it is not signalled or waited for again, and its status stays
 * readable.
 */
#include "support/game_process.h"

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/paths.h"
#include "support/process_logs.h"

namespace lbtest {

namespace {

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Creates the folder first, taken as everything before the last '/', so `path` must contain one.
void WriteFile(const std::string& path, const std::string& text) {
  lb::MakeDirs(path.substr(0, path.rfind('/')));
  lb::WriteWholeFile(path, text.data(), text.size());
}

// A port bound on 127.0.0.1 and never listened on: a connection to it is
// refused at once, and no other process can take it while the fd is open.
int HoldClosedPort(int* port) {
  // Close-on-exec keeps the game from inheriting the socket. The port stays 0 in the address, so
  // the system picks a free one and getsockname reads it back.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  // The caller owns the descriptor; closing it gives the port up.
  return fd;
}

}  // namespace

void ExpectRoadTest() {
  const char* kind = std::getenv("LANEBEAT_TEST_KIND");
  if (kind != nullptr && std::string(kind) == "quick")
    ADD_FAILURE() << "this test starts the game, so it is a road test: name its source under ROAD in its folder's "
                     "lanebeat_test(...) (tests/<folder>/CMakeLists.txt)";
}

GameProcess::GameProcess(const std::vector<std::string>& extraArgs, int gamePort, int notifyPort, int httpPort,
                         const std::string& dataDir, const std::string& infoEntries, const std::string& executable)
    : dataDir_(dataDir.empty() ? dir_.path() + "/data" : dataDir) {
  ExpectRoadTest();
  outPath_ = dir_.path() + "/game.out";
  const std::string bundle = std::string(LANEBEAT_BINARY_DIR) + "/bundle";
  const std::string upgrade = dataDir_ + "/Documents/Upgrade";
  // With no ports given and a fresh folder, all three become the held port and both files are
  // written below. These checks run before the writes, so they see only files the folder already
  // had.
  if (gamePort <= 0 || httpPort <= 0) {
    int closed = 0;
    closedPortFd_ = HoldClosedPort(&closed);
    if (closedPortFd_ >= 0) {
      if (gamePort <= 0 && !lb::IsRegularFile(upgrade + "/GameConfig.xml")) gamePort = notifyPort = closed;
      if (httpPort <= 0 && !lb::IsRegularFile(upgrade + "/Info.xml") && !lb::IsRegularFile(upgrade + "/GameConfig.xml"))
        httpPort = closed;
    }
  }
  if (gamePort > 0) {
    std::string config = ReadFile(bundle + "/GameConfig.xml");
    // The angle brackets limit the match to a whole element value, so 39100 inside a longer number
    // stays as it is.
    ReplaceAll(config, ">39100<", ">" + std::to_string(gamePort) + "<");
    ReplaceAll(config, ">39101<", ">" + std::to_string(notifyPort) + "<");
    if (httpPort > 0) ReplaceAll(config, "127.0.0.1:39102/", "127.0.0.1:" + std::to_string(httpPort) + "/");
    WriteFile(upgrade + "/GameConfig.xml", config);
  }
  if (httpPort > 0) {
    std::string info = ReadFile(bundle + "/Info.xml");
    ReplaceAll(info, "127.0.0.1:39102/", "127.0.0.1:" + std::to_string(httpPort) + "/");
    // The last key of a name counts: these go after the bundle's own.
    const size_t dictEnd = info.rfind("</dict>");
    // Without a closing dict tag the file is still written, but the extra entries are dropped.
    if (!infoEntries.empty() && dictEnd != std::string::npos) info.insert(dictEnd, infoEntries);
    WriteFile(upgrade + "/Info.xml", info);
  }
  std::vector<std::string> args = {executable.empty() ? std::string(LANEBEAT_BINARY_DIR) + "/lanebeat" : executable,
                                   "--headless", "--bundle-dir", bundle, "--data-dir", dataDir_};
  bool realClock = false, stepped = false, everyFrame = false, drawEvery = false;
  for (size_t i = 0; i < extraArgs.size(); ++i) {
    const std::string& a = extraArgs[i];
    // --dev-login OPENID:TOKEN: the token is the login's secret.
    if (a == "--dev-login" && i + 1 < extraArgs.size() && extraArgs[i + 1].find(':') != std::string::npos)
      secrets_.push_back(extraArgs[i + 1].substr(extraArgs[i + 1].find(':') + 1));
    // The two --test- markers steer this constructor only and are not passed to the game, unlike
    // the --dev- flags noted below, which are.
    if (a == kRealClock) {
      realClock = true;
      continue;
    }
    if (a == kEveryFrame) {
      everyFrame = true;
      continue;
    }
    if (a == "--dev-frame-step") stepped = true;
    if (a == "--dev-draw-every") drawEvery = true;
    args.push_back(a);
  }
  // The real clock turns off both defaults, the frame step and the thinned drawing. kEveryFrame
  // turns off only the second.
  if (!realClock && !stepped) args.insert(args.end(), {"--dev-frame-step", kFrameStepMs});
  if (!realClock && !everyFrame && !drawEvery) {
    // A whole run drawn otherwise (1: every frame), to compare.
    const char* every = std::getenv("LANEBEAT_TEST_DRAW_EVERY");
    args.insert(args.end(), {"--dev-draw-every", every != nullptr && *every != '\0' ? every : kDrawEvery});
  }
  // Every picture a road takes is read as a player reads it.
  if (std::find(args.begin(), args.end(), "--dev-check-texts") == args.end()) args.push_back("--dev-check-texts");
  ArmTimeoutReport();
  WatchLog(this, "game", outPath_);
  pid_ = StartWithOutput(args, outPath_);
}

// Stopping comes first, so the log searched for secrets is complete, and the port is held until
// the game has ended.
GameProcess::~GameProcess() {
  Stop();
  ExpectNoSecrets("game", Output(), secrets_);
  ForgetLog(this);
  if (closedPortFd_ >= 0) ::close(closedPortFd_);
}

std::string GameProcess::Output() const { return ReadFile(outPath_); }

// An offset at or past the end of the file gives an empty string.
std::string GameProcess::OutputFrom(size_t at) const {
  std::ifstream in(outPath_, std::ios::binary);
  if (!in) return {};
  in.seekg(static_cast<std::streamoff>(at));
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool GameProcess::WaitFor(const std::string& text, int boundMs) {
  // The bound is real time, whatever the polls cost on a loaded machine.
  const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  while (std::chrono::steady_clock::now() < bound) {
    // The text is looked for before the child's state, so a match counts even if the game has
    // ended since.
    if (Output().find(text) != std::string::npos) return true;
    if (pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_) {
      pid_ = -1;
      exited_ = true;
    }
    // Reads the output once more, because the game may have written the text between the check
    // above and its exit. Ending without it returns false at once, with no log tails.
    if (pid_ <= 0) return Output().find(text) != std::string::npos;
    ::usleep(10000);
  }
  // Catches text that arrived during the last sleep.
  if (Output().find(text) != std::string::npos) return true;
  std::fprintf(stderr, "GameProcess: no \"%s\" within %d ms; how the processes end:\n%s", text.c_str(), boundMs,
               LogTails(30).c_str());
  return false;
}

bool GameProcess::WaitForExit(int boundMs) {
  const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  // An ended process is noticed before the bound is tested, so even a bound of 0 succeeds for it.
  while (Running()) {
    if (std::chrono::steady_clock::now() >= bound) {
      std::fprintf(stderr, "GameProcess: still running after %d ms; how the processes end:\n%s", boundMs,
                   LogTails(30).c_str());
      return false;
    }
    ::usleep(10000);
  }
  return true;
}

bool GameProcess::Running() {
  if (pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_) {
    pid_ = -1;
    exited_ = true;
  }
  return pid_ > 0;
}

// A game that quit by itself with status 3 and was reaped by Running still gives 3 here. One
// killed by a signal, or never started, gives -1.
int GameProcess::Stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, &status_, 0);
    pid_ = -1;
    exited_ = true;
  }
  return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

}  // namespace lbtest
