/*
 * Runs the built game against a local server, times chosen log lines as they appear and keeps both
 * logs for reading afterwards. RoadRun notes the length of the server's output when it is made, so
 * ServerSaid() returns just what came later. Start() launches the game and WaitForExit() polls its
 * log through Stamp(); SecondsUntil() and CaptureSeconds() read those stamps and find nothing
 * before that. The RoadServer must outlive its runs, since a run's destructor still reads its
 * output.
 */
#include "road/road_run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "road/road_checks.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace road {

namespace {

constexpr size_t kTailLines = 40;
constexpr const char* kDeviceOpened = "SoundEngine: the sound device opened";
// The play screen waits for its start button; the song begins when the
// server has answered this request.
constexpr const char* kPlayAsked = "MessageManager:send play msg";

void Save(const std::string& path, const std::string& text) { lb::WriteWholeFile(path, text.data(), text.size()); }

// The regular-file check matters because access() with X_OK also succeeds on a folder that may be
// searched.
bool Executable(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string KeptDir() {
  const std::string dir = std::string(LANEBEAT_BINARY_DIR) + "/road";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

KeptDirHold::KeptDirHold() {
  // A flock belongs to the open file, not the process: without O_CLOEXEC a started child would
  // inherit it and could keep the lock after the close here.
  fd_ = ::open((KeptDir() + "/.hold").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ >= 0) {
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
}

KeptDirHold::~KeptDirHold() {
  if (fd_ >= 0) ::close(fd_);  // closing lets the hold go
}

std::string MissingTool() {
  for (const char* tool : {"lanebeat", "localserver"}) {
    const std::string path = std::string(LANEBEAT_BINARY_DIR) + "/" + tool;
    if (!Executable(path)) return path;
  }
  if (!std::filesystem::is_directory(std::string(LANEBEAT_BINARY_DIR) + "/bundle"))
    return std::string(LANEBEAT_BINARY_DIR) + "/bundle";
  return {};
}

// [SECTION] server

namespace {
std::vector<std::string> WithDump(std::vector<std::string> args) {
  args.insert(args.begin(), "--dump");
  return args;
}
}  // namespace

RoadServer::RoadServer(const std::vector<std::string>& extraArgs)
    : process_(std::make_unique<lbtest::LocalServerProcess>(WithDump(extraArgs))) {}
// Defaulted here because the header just forward-declares LocalServerProcess, and unique_ptr needs
// the complete type to delete it.
RoadServer::~RoadServer() = default;
bool RoadServer::Ready() const { return process_->Ready(); }
std::string RoadServer::Output() const { return process_->Output(); }

// [SECTION] run

RoadRun::RoadRun(const std::string& name, const RoadServer& server)
    : name_(name), server_(server), serverFrom_(server.Output().size()) {}

RoadRun::~RoadRun() {
  // After a completed WaitForExit() this is a second Stop() on the same game, so Stop() has to
  // bear being repeated.
  if (game_) game_->Stop();
  Keep();
}

void RoadRun::WipeData() {
  std::error_code ec;
  std::filesystem::remove_all(KeptDir() + "/data", ec);
}

std::string RoadRun::CapturePath() const { return KeptDir() + "/" + name_ + ".wav"; }

bool RoadRun::Start(const std::vector<std::string>& args) {
  const std::string conf = KeptDir() + "/" + name_ + ".alsoft.conf";
  // Without this, a run that never opens the device would leave an earlier run's capture under the
  // same name to be taken for its own.
  std::remove(CapturePath().c_str());
  // The wave writer mixes in real time from the moment the device opens,
  // which is on the game's first sound, not its start: CaptureSeconds()
  // turns a stamp into a place in the capture.
  Save(conf, "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
                          "[wave]\nfile = " + CapturePath() + "\n");
  ::setenv("ALSOFT_CONF", conf.c_str(), 1);
  ::setenv("ALSOFT_DRIVERS", "wave", 1);
  started_ = std::chrono::steady_clock::now();
  const lbtest::LocalServerProcess& server = server_.Process();
  game_ = std::make_unique<lbtest::GameProcess>(args, server.GamePort(), server.NotifyPort(), server.HttpPort(),
                                                KeptDir() + "/data");
  return game_->Started();
}

void RoadRun::Stamp() {
  const std::string log = Log();
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  // Handles whole lines only: with "ab\ncd" it reads 3 bytes and leaves "cd" until its newline
  // arrives. Lines found in one call share one time, so stamps are no finer than the polling.
  size_t end = log.rfind('\n');
  if (end == std::string::npos || end + 1 <= stamped_) return;
  std::istringstream in(log.substr(stamped_, end + 1 - stamped_));
  for (std::string line; std::getline(in, line);)
    for (const char* marker : {"Game::ChangeStage ", kDeviceOpened, kPlayAsked})
      if (line.find(marker) != std::string::npos) stamps_.emplace(line, now);
  stamped_ = end + 1;
}

int RoadRun::WaitForExit(int boundMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  while (game_ && game_->Running()) {
    Stamp();
    // When the bound runs out the game is left running; the destructor stops it.
    if (std::chrono::steady_clock::now() > until) return -1;
    ::usleep(10000);
  }
  // Picks up lines written between the last poll and the exit.
  Stamp();
  status_ = game_ ? game_->Stop() : -1;
  return status_;
}

std::string RoadRun::Log() const { return game_ ? game_->Output() : std::string(); }

double RoadRun::SecondsUntil(const std::string& text) const { return SecondsUntil(text, 0); }

double RoadRun::SecondsUntil(const std::string& text, double from) const {
  double first = -1;
  // The map is ordered by line text, not time: "0 -> 25" at 9 s comes before "13 -> 0" at 4 s, so
  // every entry is compared. Text from lines Stamp() does not mark gives -1.
  for (const auto& [line, at] : stamps_)
    if (at >= from && line.find(text) != std::string::npos && (first < 0 || at < first)) first = at;
  return first;
}

double RoadRun::CaptureSeconds(double at) const {
  const double opened = SecondsUntil(kDeviceOpened);
  // With the device opened at 2.0 s, a stamp of 12.5 s lies 10.5 s into the capture. A negative
  // `at`, from a line never seen, stays -1.
  return opened < 0 || at < 0 ? -1 : at - opened;
}

std::string RoadRun::ServerSaid() const {
  const std::string all = server_.Output();
  return serverFrom_ < all.size() ? all.substr(serverFrom_) : std::string();
}

std::string RoadRun::Failure(const std::string& what) const {
  // Saves first, so the logs named in the message are on disk even while the game still runs; the
  // destructor overwrites them with the final text.
  Keep();
  std::string text = "---- game (" + name_ + "), last " + std::to_string(kTailLines) + " lines ----\n" +
                     LastLines(Log(), kTailLines) + "\n---- localserver, last " + std::to_string(kTailLines) +
                     " lines ----\n" + LastLines(ServerSaid(), kTailLines) + "\n---- kept: " + KeptDir() + "/" +
                     name_ + ".{game.log,server.log,wav}, " + KeptDir() + "/data, " + LANEBEAT_BINARY_DIR +
                     "/screens/road_*.png ----\n";
  return text + "ROAD (" + name_ + "): " + what;
}

void RoadRun::Keep() const {
  Save(KeptDir() + "/" + name_ + ".game.log", Log());
  Save(KeptDir() + "/" + name_ + ".server.log", ServerSaid());
}

}  // namespace road
