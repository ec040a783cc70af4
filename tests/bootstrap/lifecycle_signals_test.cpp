// The executable's lifecycle under the terminal's job-control signals:
// Ctrl-Z resigns active before the process stops, continuing becomes
// active again, SIGTERM terminates cleanly.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;

// Waits for `done` (bounded: the machine may be slow, never the test).
bool WaitFor(const std::function<bool()>& done, int seconds = 60) {
  // Sixty seconds make 6000 polls, 10 ms apart.
  for (int i = 0; i < seconds * 100; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One last look, for a condition that came true during the final sleep.
  return done();
}

// Reads the state letter from the kernel's stat line. The search starts from the last ')' because
// a process name may itself hold spaces or brackets: "7 (a) b) T 1" gives 'T'. A process that is
// gone yields an empty text and so '?'.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = all.rfind(')');
  return close == std::string::npos || close + 2 >= all.size() ? '?' : all[close + 2];
}

TEST(LifecycleSignals, StopContinueAndTerminateInOrder) {
  lbtest::TempDir data;
  const std::string logPath = data.path() + "/out.log";
  const std::string exe = std::string(LANEBEAT_BINARY_DIR) + "/lanebeat";
  const std::string dataDir = data.path() + "/data";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    dup2(fd, 2);
    setenv("ALSOFT_DRIVERS", "null", 1);
    execl(exe.c_str(), exe.c_str(), "--headless", "--bundle-dir", LANEBEAT_BUNDLE_DIR, "--data-dir",
          dataDir.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit ends the forked copy without running the test program's
    // own exit handlers.
    _exit(127);
  }
  auto out = [&] { return lbtest::ReadFile(logPath); };
  ASSERT_TRUE(WaitFor([&] { return out().find("start-up: first frame") != std::string::npos; })) << out();

  // SIGTSTP can be caught, unlike SIGSTOP, so the game gets to log its resigning before it stops.
  kill(pid, SIGTSTP);
  ASSERT_TRUE(WaitFor([&] { return ProcessState(pid) == 'T'; })) << out();
  EXPECT_EQ(Count(out(), "ULDelegate::applicationWillResignActive"), 1u);
  kill(pid, SIGCONT);
  // The second one counts: the first belongs to the start, before the stop.
  ASSERT_TRUE(WaitFor([&] { return Count(out(), "ULDelegate::applicationDidBecomeActive") == 2; })) << out();
  kill(pid, SIGTERM);
  int status = -1;
  // With WNOHANG, waitpid gives 0 while the child runs and its pid once it has ended, filling
  // status at that moment.
  bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; });
  // Killed and reaped before the assertion can leave the test, so a hung game doesn't outlive it.
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << out();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out();

  const std::string text = out();
  std::vector<std::string> order = {"ULDelegate::applicationDidFinishLaunching",
                                    "ULDelegate::applicationWillResignActive",
                                    "ULDelegate::applicationDidEnterBackground",
                                    "ULDelegate::applicationWillEnterForeground",
                                    "ULDelegate::applicationWillTerminate"};
  size_t at = 0;
  for (const std::string& line : order) {
    size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " in order in:\n" << text;
    // The next search begins behind this match, so an event logged too early isn't found.
    at = found + line.size();
  }
}

}  // namespace
