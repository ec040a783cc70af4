// The real game executable as a child process, headless, with its own data
// folder; its output goes to a file the test reads while it runs.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace lbtest {

// The game runs on the stepped clock unless told otherwise: every frame is
// kFrameStepMs of the game's clock and the next starts at once, so a test
// takes the machine's drawing time, not the song's, and plays the same
// under load. A run whose subject is real time (what is heard, a paced
// server run) puts kRealClock among its arguments; a run that names its
// own --dev-frame-step keeps it.
inline constexpr const char* kFrameStepMs = "16";
inline constexpr const char* kRealClock = "--test-real-clock";

// How many drawn frames of a stepped game make their pixels (the others run
// their whole render tree but the GL draws; a screenshot draws the frame it
// shows). The environment's LANEBEAT_TEST_DRAW_EVERY replaces it (1 draws
// every frame, to compare). A run whose subject is drawing every frame puts
// kEveryFrame among its arguments; a run that names its own
// --dev-draw-every keeps it.
inline constexpr const char* kDrawEvery = "1000";
inline constexpr const char* kEveryFrame = "--test-every-frame";

// A test that starts the game is a road test. Under CTest a test labelled
// quick (LANEBEAT_TEST_KIND=quick) that starts it fails here, naming where
// its folder declares its road sources; GameProcess and RunLanebeat call it.
void ExpectRoadTest();

class GameProcess {
 public:
  // Starts build/lanebeat --headless with the built bundle, a fresh data
  // folder and `args`; its screenshots are checked (--dev-check-texts). With `gamePort`, the game's server settings point at
  // 127.0.0.1 on that port (and `notifyPort` for notifications), and with
  // `httpPort` its downloads (the start-up settings first) and the game
  // SDK's server at that port, through the configuration and information
  // files of the data folder's Upgrade folder. `dataDir`, when given, is
  // the data folder (a second run on the same folder); else a fresh one.
  // Without a port, the game's servers are a port held bound and closed
  // (unless the data folder brings its own files), so the bundle's default
  // ports, which another test's server may have drawn, are never reached.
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
  // The output from byte `at` on (a poll that keeps up with a long log).
  std::string OutputFrom(size_t at) const;
  // Waits until the output holds `text`, or the process ended, or the bound
  // (only there so a broken game fails instead of hanging) ran out; a bound
  // that runs out prints the last lines of the game's and the servers' logs.
  bool WaitFor(const std::string& text, int boundMs = 60000);
  // Waits until the process has ended (its script quit, or it failed), or
  // the bound ran out (then the logs' last lines are printed); true when
  // it ended.
  bool WaitForExit(int boundMs = 60000);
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
  int closedPortFd_ = -1;
  std::vector<std::string> secrets_;  // the login's own, checked against the log
  bool exited_ = false;
  int status_ = -1;
};

}  // namespace lbtest
