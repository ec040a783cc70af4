// The real local server as a child process on free ports. They are picked
// below the system's range for outgoing connections, so no connection takes
// one while a killed server is down, and picked again when another test's
// server holds one; the ports are read back from the server's "listening"
// line. Its output goes to a file the test can read.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace lbtest {

// The versus opponent is found this many ms after the entry unless the
// test gives --match-wait itself.
inline constexpr const char* kMatchWaitMs = "300";

class LocalServerProcess {
 public:
  // Starts build/localserver with the bundle's server data and `extraArgs`.
  explicit LocalServerProcess(const std::vector<std::string>& extraArgs = {});
  ~LocalServerProcess();
  LocalServerProcess(const LocalServerProcess&) = delete;
  LocalServerProcess& operator=(const LocalServerProcess&) = delete;

  // True once the server listens; false when it exited or never said so.
  bool Ready() const { return gamePort_ > 0 && notifyPort_ > 0; }
  // The exit status of a server that ended before it listened; -1 while it
  // runs, or when a signal ended it.
  int ExitStatus() const { return exitStatus_; }
  int GamePort() const { return gamePort_; }
  int NotifyPort() const { return notifyPort_; }
  int HttpPort() const { return httpPort_; }
  // The push server's stand-in.
  int PushPort() const { return pushPort_; }
  // "http://127.0.0.1:<http port>/".
  std::string HttpBase() const { return "http://127.0.0.1:" + std::to_string(httpPort_) + "/"; }
  // The bundle's GameConfig.xml with its HttpURL pointing at this server:
  // a test writes it to Documents/Upgrade so the game finds the server.
  std::string GameConfigXml(const std::string& bundleDir) const;
  // Everything the server has printed so far (since its last start).
  std::string Output() const;
  // Ends the server at once (SIGKILL, as a crash would: no line is closed
  // politely); the ports stay the test's.
  void Kill();
  // Kill, then the same server again on the same four ports and the same
  // accounts; true once it listens. The output so far is kept (Earlier).
  bool Restart();
  // What the servers before the last Restart printed.
  const std::string& Earlier() const { return earlier_; }
  // The tokens, codes and keys this server has issued so far, one a line.
  std::string IssuedSecrets() const { return ReadFile(secretsPath_); }
  // Waits until the output holds `text` `times` times (not overlapping), or
  // the bound (only there so a broken road fails instead of hanging) runs
  // out; true when it does.
  bool WaitFor(const std::string& text, size_t times = 1, int boundMs = 10000) const;

 private:
  void Start(const std::vector<std::string>& args);
  void StartOnFreePorts();
  std::vector<std::string> WithPorts(const int ports[4]) const;

  TempDir dir_;
  std::vector<std::string> args_;
  std::string earlier_;
  std::string secretsPath_;
  std::string outPath_;
  pid_t pid_ = -1;
  int exitStatus_ = -1;
  int gamePort_ = 0;
  int notifyPort_ = 0;
  int httpPort_ = 0;
  int pushPort_ = 0;
};

}  // namespace lbtest
