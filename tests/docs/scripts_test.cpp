// What the README's first commands do before they build: scripts/test and
// scripts/play install what is missing with apt-get, and wait, saying so,
// while another package manager holds its lock (a fresh system's first-boot
// updates) instead of stopping at apt's "Could not get lock".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

const std::string kSource = LANEBEAT_SOURCE_DIR;

// Polls `path` until it holds `what`; the bound only stops a test that hangs.
bool WaitForText(const std::string& path, const std::string& what) {
  for (int i = 0; i < 3000; ++i) {
    if (lbtest::ReadFile(path).find(what) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(ReadmeCommands, WaitWhileAnotherPackageManagerHoldsItsLock) {
  lbtest::TempDir dir;
  const std::string lock = dir.Write("lock-frontend", ""), out = dir.path() + "/out.txt";
  // Held as dpkg and apt hold theirs: a POSIX record lock on the whole file.
  const int fd = ::open(lock.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(fd, F_SETLK, &whole), 0);

  const std::string script = "source '" + kSource + "/scripts/lib.sh' && wait_for_package_manager && echo done";
  const pid_t child = lbtest::StartWithOutput(
      {"/usr/bin/env", "LANEBEAT_PACKAGE_LOCKS=" + dir.path() + "/absent " + lock, "bash", "-c", script}, out);
  ASSERT_GT(child, 0);
  ASSERT_TRUE(WaitForText(out, "Waiting for another package manager to finish (it holds " + lock + ")"))
      << lbtest::ReadFile(out);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "it went on while the lock was held";
  EXPECT_EQ(lbtest::ReadFile(out).find("done"), std::string::npos);

  ::close(fd);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << lbtest::ReadFile(out);
  const std::string said = lbtest::ReadFile(out);
  EXPECT_NE(said.find("The package manager is free: going on.\ndone"), std::string::npos) << said;

  // Nobody holding it: no wait and no line about one.
  const std::string free = dir.path() + "/free.txt";
  const pid_t second = lbtest::StartWithOutput(
      {"/usr/bin/env", "LANEBEAT_PACKAGE_LOCKS=" + lock, "bash", "-c", script}, free);
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  EXPECT_EQ(lbtest::ReadFile(free), "done\n");
}

}  // namespace
