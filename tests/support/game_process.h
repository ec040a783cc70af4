// The real game executable as a child process, headless, with its own data
// folder; its output goes to a file the test reads while it runs.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace lbtest {

class GameProcess {
 public:
  // Starts build/lanebeat --headless with the built bundle, a fresh data
  // folder and `args`. With `gamePort`, the game's server settings point at
  // 127.0.0.1 on that port (and `notifyPort` for notifications), and with
  // `httpPort` its downloads (the start-up settings first) and the game
  // SDK's server at that port, through the configuration and information
  // files of the data folder's Upgrade folder. `dataDir`, when given, is
  // the data folder (a second run on the same folder); else a fresh one.
  // `infoEntries` (property-list "<key>..</key><string>..</string>" pairs)
  // go into that information file after the bundle's own, so they win (a
  // key given twice takes its last value; with `httpPort` only). `executable`, when given, runs instead of
  // build/lanebeat (a build of the same game, such as the frame
  // benchmark's counted one).
  GameProcess(const std::vector<std::string>& args, int gamePort = 0, int notifyPort = 0, int httpPort = 0,
              const std::string& dataDir = "", const std::string& infoEntries = "",
              const std::string& executable = "");
  // The data folder the game runs with.
  std::string DataDir() const { return dataDir_; }
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool Started() const { return pid_ > 0 || exited_; }
  // The running game's process id (its /proc entry), or -1 once it ended.
  pid_t Pid() const { return pid_; }
  std::string Output() const;
  // Waits until the output holds `text`, or the process ended, or the bound
  // (only there so a broken game fails instead of hanging) ran out.
  bool WaitFor(const std::string& text, int boundMs = 60000);
  // True until the process has ended (an ended one is reaped here).
  bool Running();
  // Asks the game to stop (as a stop signal does) and waits; the exit
  // status, or -1.
  int Stop();

 private:
  TempDir dir_;
  std::string dataDir_;
  std::string outPath_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
};

}  // namespace lbtest
