// One walk of the road: the real local server (with --dump) and the real
// game against it, on a data folder that outlives the walk so a second walk
// can reuse it, with OpenAL Soft's wave writer recording what is heard.
//
// Everything a person needs after a failure stays in build/road/: both
// logs, the server's dump, the capture and the data folder; the pictures
// stay in build/screens/. Both processes end with the objects that own
// them, and die with the test process if it is killed.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lbtest {
class GameProcess;
class LocalServerProcess;
}  // namespace lbtest

namespace road {

// build/road/ (made on first use).
std::string KeptDir();

// The kept folder (the game's data folder, the logs, the pictures named
// road_*) is one per build, so a second run of the same build (a stress run
// beside another) waits here until the first has finished with it.
class KeptDirHold {
 public:
  KeptDirHold();
  ~KeptDirHold();
  KeptDirHold(const KeptDirHold&) = delete;
  KeptDirHold& operator=(const KeptDirHold&) = delete;

 private:
  int fd_ = -1;
};
// The first of the built tools that is missing, or empty.
std::string MissingTool();

class RoadServer {
 public:
  // The server with --dump and `extraArgs` (a road that plays a whole song
  // asks for the short one: --short-song).
  explicit RoadServer(const std::vector<std::string>& extraArgs = {});
  ~RoadServer();
  bool Ready() const;
  std::string Output() const;
  const lbtest::LocalServerProcess& Process() const { return *process_; }

 private:
  std::unique_ptr<lbtest::LocalServerProcess> process_;
};

class RoadRun {
 public:
  // `name` names the kept files ("first", "again"); the data folder is
  // build/road/data, wiped by Wipe() only.
  RoadRun(const std::string& name, const RoadServer& server);
  ~RoadRun();

  static void WipeData();
  // Starts the game with `args`; the capture goes to build/road/<name>.wav.
  bool Start(const std::vector<std::string>& args);
  // Waits until the game exits (or the bound), stamping each stage change,
  // the sound device's opening and each play request as it appears; the
  // exit status, or -1 when the bound ran out.
  int WaitForExit(int boundMs);

  const std::string& Name() const { return name_; }
  std::string Log() const;
  std::string CapturePath() const;
  // Seconds from the game's start to the first log line holding `text`,
  // as this test saw it appear; negative when it never did.
  double SecondsUntil(const std::string& text) const;
  // The same for the first such line seen at `from` seconds or later.
  double SecondsUntil(const std::string& text, double from) const;
  // Where a time given as above falls in the capture, which starts when
  // the game opens its sound device (on its first sound, late on a busy
  // machine); negative when the device never opened.
  double CaptureSeconds(double at) const;
  // What the server said since this run started.
  std::string ServerSaid() const;

  // The last 40 lines of both logs, where the kept files are, and then
  // `what` on a line of its own: the one message a failure prints.
  std::string Failure(const std::string& what) const;

 private:
  void Stamp();
  void Keep() const;

  std::string name_;
  const RoadServer& server_;
  size_t serverFrom_ = 0;
  std::unique_ptr<lbtest::GameProcess> game_;
  std::chrono::steady_clock::time_point started_;
  // Stage-change, device-open and play-request line -> seconds; a line
  // seen again is stamped again.
  std::multimap<std::string, double> stamps_;
  size_t stamped_ = 0;                    // bytes of the log already stamped
  int status_ = -1;
};

}  // namespace road
