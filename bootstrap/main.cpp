// The lanebeat executable: options, folders, the window, the game object
// and the frame loop.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/event_manager.h"
#include "app/file_download.h"
#include "app/game.h"
#include "bootstrap/dev_play.h"
#include "bootstrap/dev_stage.h"
#include "bootstrap/dev_sdk.h"
#include "app/login_platform.h"
#include "app/stage_id.h"
#include "bootstrap/game_wiring.h"
#include "bootstrap/script_runner.h"
#include "devapps/dev_apps.h"
#include "screens/login/login_stage.h"
#include "engine/touch_screen.h"
#include "net/game_connection.h"
#include "net/recon_process.h"
#include "platform/http.h"
#include "platform/intake.h"
#include "platform/late_start.h"
#include "platform/serial_queue.h"
#include "platform/frame_driver.h"
#include "platform/glview.h"
#include "platform/log.h"
#include "platform/overlay_view.h"
#include "platform/process_stats.h"
#include "platform/paths.h"
#include "platform/clock.h"
#include "platform/gaps.h"
#include "platform/text_input.h"
#include "platform/timers.h"
#include "platform/url_router.h"
#include "platform/window.h"
#include "shell/app_lifecycle.h"
#include "shell/shell.h"
#include "shell/ul_delegate.h"
#include "ui/drawn_text_check.h"
#include "ui/ui_manager.h"

namespace {

// A stepped game keeps to real time while a request waits on the game
// server, up to this long: a report the server never answers must not hold
// the run to real time.
constexpr int64_t kServerWaitPacedUs = 2'000'000;
// A notice the server sends on its own time (a versus opponent) gets longer:
// the server's match wait runs on the real clock from the entry. Past it a
// wait for an opponent who never comes runs out on the game's clock.
constexpr int64_t kNoticeWaitPacedUs = 5'000'000;

bool AwaitingGameServer() {
  const int64_t us = GamePlay::MicrosAwaitingGameServer();
  const int64_t notice = GamePlay::MicrosAwaitingServerNotice();
  return (us > 0 && us < kServerWaitPacedUs) || (notice > 0 && notice < kNoticeWaitPacedUs);
}

std::atomic<bool> gStopRequested{false};
std::atomic<bool> gSuspendRequested{false};

// The script's finger, apart from a mouse's (touch id 0 and up).
constexpr int kScriptFinger = 9;

void OnStopSignal(int) { gStopRequested = true; }
// Ctrl-Z: the frame loop resigns active, then stops the process itself.
void OnSuspendSignal(int) { gSuspendRequested = true; }

struct Options {
  bool headless = false;
  long frames = 0;  // 0: until the window closes or a stop signal
  std::string bundleDir;
  std::string dataDir;
  std::string screenshot;  // PNG of the last drawn frame, written at exit
  int device = 0;          // device type to reproduce; 0: the desktop window
  bool devPlay = false;
  GamePlay::DevPlayRequest play;
  bool devAutoplay = false;
  int autoplaySkip = 0;    // --dev-autoplay-skip: the PaPa autoplay leaves every autoplaySkip-th note
  bool devClockLog = false;
  bool checkTexts = false;  // --dev-check-texts: every screenshot is read as a player reads it
  int frameStepMs = 0;     // --dev-frame-step: a fixed game time per frame, unpaced
  bool framePaced = false; // --dev-frame-paced: ... but never ahead of the real clock
  int drawEvery = 1;       // --dev-draw-every: only every drawEvery-th frame makes pixels
  int slowEvery = 0;       // --dev-slow-frames: every slowEvery-th frame lasts slowMs longer
  int slowMs = 0;
  std::string script;      // automation commands run between frames
  std::string devOpenId;   // --dev-login: a guest identity instead of the SDK
  std::string devToken;
  int devPlatform = GamePlay::kPlatformGuest;  // --dev-platform: 1 or 2 instead
  std::string openUrl;     // --open-url: handed to the game SDK after the first frame
  std::vector<GamePlay::DevSdkCall> devSdk;  // --dev-sdk: run once the main page is reached
  int devStage = -1;                          // --dev-stage: entered once the main page is reached
  int devTrialPack = 0;                       // --dev-trial: the --dev-play is a trial of this pack
  std::vector<devapps::AppChoice> devApps;    // --dev-apps: stand-in platform apps on this machine
};

// A token for a --dev-login without one: the guest login needs some token,
// and the local server accepts any. A platform's login refuses tokens
// shorter than the game information's least length (10 by default).
constexpr const char* kDevLoginToken = "guest";
constexpr const char* kDevPlatformToken = "dev-platform-login";

void PrintUsage(FILE* out) {
  std::fprintf(out,
               "Usage: lanebeat [options]\n"
               "  --headless         run without a window (EGL surfaceless)\n"
               "  --frames N         run N frames, then exit\n"
               "  --screenshot FILE  write the last drawn frame to FILE as PNG at exit\n"
               "  --device N         reproduce device type N (1 phone, 2 retina phone, 3 tablet,\n"
               "                     4 retina tablet, 5 tall phone, 6 desktop): its screen size,\n"
               "                     game area and touch mapping, as screenshots show them\n"
               "  --script FILE      run the commands of FILE between frames (wait-stage ID [MS],\n"
               "                     press NAME, tap X Y, key NAME, text UTF8, wait MS,\n"
               "                     screenshot FILE, quit); a wait that times out or a press\n"
               "                     with nothing to press exits with status 3\n"
               "  --bundle-dir DIR   the game's bundle folder (default: <executable dir>/bundle)\n"
               "  --data-dir DIR     the folder for Documents and Library/Caches\n"
               "                     (default: $XDG_DATA_HOME/lanebeat)\n"
               "  --dev-play SONG_ID:KEYS:DIFFICULTY\n"
               "                     once the tables are loaded, go to the loading of that play\n"
               "                     (KEYS 4, 5 or 6; DIFFICULTY 0 easy, 1 normal, 2 hard)\n"
               "  --dev-play papa:SONG_ID:DIFFICULTY\n"
               "                     with --dev-login: from the main page to the loading of that\n"
               "                     PaPa song (DIFFICULTY 1 easy, 2 normal, 3 hard)\n"
               "  --dev-trial PACK   with --dev-play: the play is a trial of song pack PACK (play\n"
               "                     mode 4), which ends on the trial game over after 30 s\n"
               "  --dev-stage ID     once the main page is first reached, change to stage ID\n"
               "                     (for screens no road leads to yet: 30, 42, 49)\n"
               "  --dev-autoplay     touch every note at the centre of its windows\n"
               "  --dev-autoplay-skip EVERY\n"
               "                     with --dev-autoplay: in PaPa plays, leave every EVERY-th\n"
               "                     note (2-1000, by its chart index) untouched, so it misses\n"
               "  --dev-clock-log    log the judge clock and the music position every frame\n"
               "  --dev-check-texts  check every screenshot's texts as drawn (cut, overlapping,\n"
               "                     under a picture): the report goes beside it as FILE.check,\n"
               "                     each fault is logged and fails the screenshot\n"
               "  --dev-frame-step MS\n"
               "                     every frame moves the game's clock by MS (1-100) and the\n"
               "                     next frame starts at once (while it waits for a peer, a\n"
               "                     frame takes MS of real time): a run plays the same\n"
               "                     however fast the machine is\n"
               "  --dev-frame-paced  with --dev-frame-step: a frame waits while the game's clock\n"
               "                     is ahead of the real one, so the waits for a server stay\n"
               "                     as long as they are meant to be\n"
               "  --dev-draw-every N with --dev-frame-step: only every N-th drawn frame makes\n"
               "                     its pixels (the others run all but the GL draws); a\n"
               "                     screenshot draws the frame it shows\n"
               "  --dev-slow-frames EVERY:MS\n"
               "                     every EVERY-th frame lasts MS (1-500) longer, as on a\n"
               "                     loaded machine: it sleeps, or with --dev-frame-step the\n"
               "                     clock steps MS instead\n"
               "  --dev-login OPENID[:TOKEN]\n"
               "                     log in as a guest with that identity, standing in for\n"
               "                     the login screens and the SDK (TOKEN: \"guest\")\n"
               "  --dev-platform N   with --dev-login: log in as platform 1 or 2 instead of a\n"
               "                     guest (what guests are not offered, such as friend ranks);\n"
               "                     that platform's app counts as installed (TOKEN:\n"
               "                     \"dev-platform-login\")\n"
               "  --open-url URL     after the first frame, hand URL to the game as the desktop's\n"
               "                     handler of the game's URL schemes does (a platform app's\n"
               "                     answer or wake-up)\n"
               "  --dev-sdk CALL     once the main page is reached, call the game SDK as the game\n"
               "                     itself never does (repeatable, in order, one a frame):\n"
               "%s"
               "%s"
               "  --help             show this text\n",
               GamePlay::DevSdkUsage().c_str(), devapps::DevAppsUsage().c_str());
}

std::string ExecutableDir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  std::string path(buf);
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// A relative path as the caller meant it: the game runs inside its bundle.
std::string InCallerDir(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;
  return std::string(cwd) + "/" + path;
}

// The last drawn frame as the player saw it (blending leaves partial alpha
// in the frame buffer; the window shows it opaque). With `drawNow` the
// current frame is drawn and read instead (--dev-draw-every: the frames are
// not read as they are drawn).
bool WriteOpaqueShot(const std::string& path, bool drawNow) {
  lb::FrameImage fresh;
  const lb::FrameImage* shot = drawNow ? (lb::ShotScreen(&fresh) ? &fresh : nullptr) : lb::LastDrawnFrame();
  if (shot == nullptr) {
    LB_LOG("lanebeat: no frame was drawn, no screenshot written");
    return false;
  }
  lb::FrameImage opaque = *shot;
  for (size_t i = 3; i < opaque.rgba.size(); i += 4) opaque.rgba[i] = 0xFF;
  return lb::WritePng(path, opaque);
}

// The drawn-text check over the screen a shot shows (--dev-check-texts):
// its report beside the picture, each fault a log line. False on a fault.
bool CheckShotTexts(const std::string& path) {
  MYUI::UIManager* root = MYUI::UIManager::GetInstance();
  const std::vector<std::string> faults = MYUI::CheckDrawnTexts(root);
  const std::string report = MYUI::DrawnTextReport(root, faults);
  if (!lb::WriteWholeFile(path + ".check", report.data(), report.size()))
    LB_LOG("lanebeat: the text check's report %s.check was not written", path.c_str());
  for (const std::string& f : faults) LB_LOG("lanebeat: text check of %s: %s", path.c_str(), f.c_str());
  return faults.empty();
}

// 0 to go on, else the exit code (1 for a bad command line after printing
// why, -1 for --help).
int ParseOptions(int argc, char** argv, Options* opt) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "lanebeat: %s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      return -1;
    } else if (arg == "--dev-play") {
      const char* v = value("--dev-play");
      if (v == nullptr) return 1;
      if (!GamePlay::ParseDevPlay(v, opt->play)) {
        std::fprintf(stderr,
                     "lanebeat: --dev-play wants SONG_ID:KEYS:DIFFICULTY (keys 4-6, difficulty 0-2) or "
                     "papa:SONG_ID:DIFFICULTY (difficulty 1-3), not '%s'\n",
                     v);
        return 1;
      }
      opt->devPlay = true;
    } else if (arg == "--dev-trial") {
      const char* v = value("--dev-trial");
      if (v == nullptr) return 1;
      char* end = nullptr;
      errno = 0;
      const long pack = std::strtol(v, &end, 10);
      if (errno != 0 || end == v || *end != '\0' || pack < 1 || pack > 65535) {
        std::fprintf(stderr, "lanebeat: --dev-trial wants a song pack id from 1 to 65535, not '%s'\n", v);
        return 1;
      }
      opt->devTrialPack = static_cast<int>(pack);
    } else if (arg == "--dev-stage") {
      const char* v = value("--dev-stage");
      if (v == nullptr) return 1;
      if (!GamePlay::ParseDevStage(v, opt->devStage)) {
        std::fprintf(stderr, "lanebeat: --dev-stage wants a stage id, not '%s'\n", v);
        return 1;
      }
    } else if (arg == "--dev-autoplay") {
      opt->devAutoplay = true;
    } else if (arg == "--dev-autoplay-skip") {
      const char* v = value("--dev-autoplay-skip");
      if (v == nullptr) return 1;
      char* end = nullptr;
      errno = 0;
      const long every = std::strtol(v, &end, 10);
      if (errno != 0 || end == v || *end != '\0' || every < 2 || every > 1000) {
        std::fprintf(stderr, "lanebeat: --dev-autoplay-skip wants a count of notes from 2 to 1000, not '%s'\n", v);
        return 1;
      }
      opt->autoplaySkip = static_cast<int>(every);
    } else if (arg == "--dev-clock-log") {
      opt->devClockLog = true;
    } else if (arg == "--dev-check-texts") {
      opt->checkTexts = true;
    } else if (arg == "--dev-frame-step") {
      const char* v = value("--dev-frame-step");
      if (v == nullptr) return 1;
      char* end = nullptr;
      errno = 0;
      const long ms = std::strtol(v, &end, 10);
      if (errno != 0 || end == v || *end != '\0' || ms < 1 || ms > 100) {
        std::fprintf(stderr, "lanebeat: --dev-frame-step wants milliseconds from 1 to 100, not '%s'\n", v);
        return 1;
      }
      opt->frameStepMs = static_cast<int>(ms);
    } else if (arg == "--dev-frame-paced") {
      opt->framePaced = true;
    } else if (arg == "--dev-draw-every") {
      const char* v = value("--dev-draw-every");
      if (v == nullptr) return 1;
      char* end = nullptr;
      errno = 0;
      const long n = std::strtol(v, &end, 10);
      if (errno != 0 || end == v || *end != '\0' || n < 1 || n > 1000) {
        std::fprintf(stderr, "lanebeat: --dev-draw-every wants a frame count from 1 to 1000, not '%s'\n", v);
        return 1;
      }
      opt->drawEvery = static_cast<int>(n);
    } else if (arg == "--dev-slow-frames") {
      const char* v = value("--dev-slow-frames");
      if (v == nullptr) return 1;
      char* end = nullptr;
      errno = 0;
      const long every = std::strtol(v, &end, 10);
      long ms = 0;
      bool ok = errno == 0 && end != v && *end == ':' && every >= 1 && every <= 1000;
      if (ok) {
        const char* msText = end + 1;
        ms = std::strtol(msText, &end, 10);
        ok = errno == 0 && end != msText && *end == '\0' && ms >= 1 && ms <= 500;
      }
      if (!ok) {
        std::fprintf(stderr, "lanebeat: --dev-slow-frames wants EVERY:MS (1-1000 frames, 1-500 ms), not '%s'\n", v);
        return 1;
      }
      opt->slowEvery = static_cast<int>(every);
      opt->slowMs = static_cast<int>(ms);
    } else if (arg == "--headless") {
      opt->headless = true;
    } else if (arg == "--frames") {
      const char* v = value("--frames");
      if (v == nullptr) return 1;
      char* end = nullptr;
      errno = 0;
      long n = std::strtol(v, &end, 10);
      if (errno != 0 || end == v || *end != '\0' || n <= 0) {
        std::fprintf(stderr, "lanebeat: --frames wants a positive number, not '%s'\n", v);
        return 1;
      }
      opt->frames = n;
    } else if (arg == "--screenshot") {
      const char* v = value("--screenshot");
      if (v == nullptr) return 1;
      // The game runs inside the bundle folder; keep the caller's meaning.
      opt->screenshot = InCallerDir(v);
    } else if (arg == "--script") {
      const char* v = value("--script");
      if (v == nullptr) return 1;
      opt->script = InCallerDir(v);
    } else if (arg == "--device") {
      const char* v = value("--device");
      if (v == nullptr) return 1;
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (end == v || *end != '\0' || n < lb::kDevicePhone || n > lb::kDeviceDesktop) {
        std::fprintf(stderr, "lanebeat: --device wants a type from 1 to 6, not '%s'\n", v);
        return 1;
      }
      opt->device = static_cast<int>(n);
    } else if (arg == "--bundle-dir") {
      const char* v = value("--bundle-dir");
      if (v == nullptr) return 1;
      opt->bundleDir = v;
    } else if (arg == "--dev-login") {
      const char* v = value("--dev-login");
      if (v == nullptr) return 1;
      std::string login = v;
      size_t colon = login.find(':');
      opt->devOpenId = login.substr(0, colon);
      opt->devToken = colon == std::string::npos ? std::string() : login.substr(colon + 1);
      if (opt->devOpenId.empty() || (colon != std::string::npos && opt->devToken.empty())) {
        std::fprintf(stderr, "lanebeat: --dev-login wants OPENID[:TOKEN], both not empty\n");
        return 1;
      }
    } else if (arg == "--dev-platform") {
      const char* v = value("--dev-platform");
      if (v == nullptr) return 1;
      const std::string n = v;
      if (n != "1" && n != "2") {
        std::fprintf(stderr, "lanebeat: --dev-platform wants 1 or 2, not '%s'\n", v);
        return 1;
      }
      opt->devPlatform = n == "1" ? GamePlay::kPlatformPalaver : GamePlay::kPlatformLumo;
    } else if (arg == "--open-url") {
      const char* v = value("--open-url");
      if (v == nullptr) return 1;
      if (*v == '\0') {
        std::fprintf(stderr, "lanebeat: --open-url wants a URL\n");
        return 1;
      }
      opt->openUrl = v;
    } else if (arg == "--dev-sdk") {
      const char* v = value("--dev-sdk");
      if (v == nullptr) return 1;
      GamePlay::DevSdkCall call;
      std::string why;
      if (!GamePlay::ParseDevSdkCall(v, &call, &why)) {
        std::fprintf(stderr, "lanebeat: --dev-sdk: %s\n", why.c_str());
        return 1;
      }
      opt->devSdk.push_back(std::move(call));
    } else if (arg == "--dev-apps") {
      const char* v = value("--dev-apps");
      if (v == nullptr) return 1;
      std::string why;
      if (!devapps::ParseDevApps(v, &opt->devApps, &why)) {
        std::fprintf(stderr, "lanebeat: --dev-apps: %s\n", why.c_str());
        return 1;
      }
    } else if (arg == "--data-dir") {
      const char* v = value("--data-dir");
      if (v == nullptr) return 1;
      opt->dataDir = v;
    } else {
      std::fprintf(stderr, "lanebeat: unknown option '%s'\n", arg.c_str());
      return 1;
    }
  }
  // A PaPa play starts with the server: without a login there is none.
  if (opt->devPlay && opt->play.papa && opt->devOpenId.empty()) {
    std::fprintf(stderr, "lanebeat: --dev-play papa:SONG_ID:DIFFICULTY needs --dev-login\n");
    return 1;
  }
  if (opt->devTrialPack > 0 && (!opt->devPlay || opt->play.papa)) {
    std::fprintf(stderr, "lanebeat: --dev-trial needs a key-mode --dev-play SONG_ID:KEYS:DIFFICULTY\n");
    return 1;
  }
  if (opt->autoplaySkip > 0 && !opt->devAutoplay) {
    std::fprintf(stderr, "lanebeat: --dev-autoplay-skip needs --dev-autoplay\n");
    return 1;
  }
  if (opt->devPlatform != GamePlay::kPlatformGuest && opt->devOpenId.empty()) {
    std::fprintf(stderr, "lanebeat: --dev-platform needs --dev-login\n");
    return 1;
  }
  if (!opt->devOpenId.empty() && opt->devToken.empty())
    opt->devToken = opt->devPlatform != GamePlay::kPlatformGuest ? kDevPlatformToken : kDevLoginToken;
  if (opt->framePaced && opt->frameStepMs == 0) {
    std::fprintf(stderr, "lanebeat: --dev-frame-paced needs --dev-frame-step\n");
    return 1;
  }
  // A real-clock run is about real time: its frames keep their real cost.
  if (opt->drawEvery > 1 && opt->frameStepMs == 0) {
    std::fprintf(stderr, "lanebeat: --dev-draw-every needs --dev-frame-step\n");
    return 1;
  }
  return 0;
}

std::string Absolute(const std::string& dir) {
  char buf[PATH_MAX];
  if (realpath(dir.c_str(), buf) == nullptr) return dir;
  return buf;
}

// Stage changes reach the script as the game makes them: a stage may be
// entered and left again before the frame ends.
class ScriptStageWatch : public EventManagerHandler {
 public:
  explicit ScriptStageWatch(GamePlay::ScriptRunner& script) : script_(script) {
    EventManager::GetInstance()->AddHandler(this);
  }
  ~ScriptStageWatch() override { EventManager::GetInstance()->RemoveHandler(this); }
  void OnEventParam(int eventId, int param) override {
    if (eventId == GameEvent::kStageChanging) script_.NoteStageChange(param);
  }

 private:
  GamePlay::ScriptRunner& script_;
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  int parsed = ParseOptions(argc, argv, &opt);
  if (parsed == -1) {
    PrintUsage(stdout);
    return 0;
  }
  if (parsed != 0) {
    PrintUsage(stderr);
    return 2;
  }

  GamePlay::ScriptRunner script;
  if (!opt.script.empty()) {
    std::string why;
    if (!script.LoadFile(opt.script, &why)) {
      std::fprintf(stderr, "lanebeat: --script: %s\n", why.c_str());
      return 2;
    }
  }
  const std::string callerDir = InCallerDir(".");

  std::string bundle = Absolute(opt.bundleDir.empty() ? ExecutableDir() + "/bundle" : opt.bundleDir);
  if (!lb::DirExists(bundle)) {
    std::fprintf(stderr, "lanebeat: bundle folder '%s' not found\n", bundle.c_str());
    return 1;
  }
  std::string data = opt.dataDir.empty() ? lb::DefaultDataDir() : opt.dataDir;
  if (!lb::MakeDirs(data)) {
    std::fprintf(stderr, "lanebeat: cannot create data folder '%s'\n", data.c_str());
    return 1;
  }
  lb::SetBundleDir(bundle);
  lb::SetDataDir(Absolute(data));
  if (!lb::EnsureDataFolders()) return 1;
  // Sprite containers and images are opened relative to the bundle.
  if (chdir(bundle.c_str()) != 0) {
    std::fprintf(stderr, "lanebeat: cannot enter '%s': %s\n", bundle.c_str(), std::strerror(errno));
    return 1;
  }

  if (opt.frameStepMs > 0) {
    lb::UseSteppedClock();
    // The main thread's timers (a store's delayed check, the local
    // notifications' ticker) keep the game's clock too: on the real one
    // they would fall behind everything they pace.
    const int64_t timersBase = lb::Timers::Main().Now();
    const uint32_t stepBase = GetTimeMs();
    lb::Timers::Main().SetClock([timersBase, stepBase] { return timersBase + (GetTimeMs() - stepBase); });
  }
  signal(SIGINT, OnStopSignal);
  signal(SIGTERM, OnStopSignal);
  signal(SIGTSTP, OnSuspendSignal);

  bool screenshotFailed = false;
  int exitCode = 0;
  if (opt.device != 0) SetDeviceType(opt.device);
  // The window is the chosen device's screen; the game area lies in it.
  const lb::DeviceGeometry* screen = lb::GetDeviceGeometry(GetDeviceType());
  lb::Window window;
  bool headless = opt.headless || !lb::HasDisplay();
  if (!window.Open(headless, screen->screen_width_px, screen->screen_height_px, "lanebeat")) return 1;
  // The game's own share of start-up is counted from here: what comes
  // before (loading, the window and the driver's context) is not ours.
  int64_t contextReadyUs = lb::MonotonicMicros();
  LB_LOG("lanebeat: %s, bundle %s, data %s", window.IsHeadless() ? "headless" : "window", bundle.c_str(),
         lb::DataDir().c_str());

  {
    GamePlay::BootFrameSteps steps;
    GamePlay::BootServices services;
    shell::Install();
    // The configuration download that the logo stage starts on the first
    // frame waits for that frame to be shown: libcurl is not loaded before.
    lb::http::HoldUntilFirstFrame();
    shell::LaunchSteps(bundle + "/", [&window] { window.Present(); });

    lb::FrameDriver driver(window.RefreshRate() > 0 ? window.RefreshRate() : 60);
    // Nothing undefined shows before the first drawn frame, nor after the
    // window comes back to the front.
    driver.SetStartHook([&window] {
      window.MakeCurrent();
      lb::ClearToBackground();
    });
    ULDelegate::SetGameSetup([&](GamePlay::Game& game) {
      game.SetFrameSteps(&steps);
      game.SetServices(&services);
    });
    // The game object is made by the launch and ended by the termination.
    AppLifecycle lifecycle;
    lifecycle.SetAnimationHooks([&driver] { driver.Stop(); }, [&driver] { driver.Start(); });
    // URLs other applications open in the game (the stand-in apps' answers
    // and --open-url) reach the game SDK through one entry.
    lb::UrlRouter::SetIncomingHandler([&lifecycle](const std::string& url) { return lifecycle.OpenURL(url); });
    // The stand-in apps start before the game SDK asks whether they exist.
    std::optional<devapps::DevApps> devApps;
    devApps.emplace(opt.devApps);
    lifecycle.Launch();
    GamePlay::Game& game = *gGame;
    if (!opt.devOpenId.empty()) {
      // What the SDK's guest login would hand the login stage.
      // The start-up road runs first; the login stage takes the identity
      // on its entry.
      services.SetSdkLoginPlatform(opt.devPlatform);
      // A platform login stands for that platform's app on this machine.
      if (opt.devPlatform != GamePlay::kPlatformGuest) shell::SetDevInstalledPlatform(opt.devPlatform);
      if (auto* login = GamePlay::LoginStage::GetInstance())
        login->SetPendingIdentity(opt.devOpenId, opt.devToken, opt.devPlatform);
    }
    // Ended before the game object it drives.
    std::optional<GamePlay::DevPlay> devPlay;
    devPlay.emplace(game, opt.devPlay, opt.play, opt.devAutoplay, opt.devClockLog);
    if (!opt.devOpenId.empty()) devPlay->PlayAfterLogin();
    if (opt.devTrialPack > 0) devPlay->PlayAsTrial(opt.devTrialPack);
    if (opt.autoplaySkip > 0) devPlay->SkipPaPaNotes(opt.autoplaySkip);
    GamePlay::DevStage devStage(game, opt.devStage);
    GamePlay::DevSdk devSdk(game, opt.devSdk);
    // Touches reach the touch screen in design pixels, once it exists.
    window.SetTouchCallback([](lb::TouchPhase phase, long id, float x, float y, uint32_t atMs) {
      if (!gTouchScreen) return;
      int dx = 0, dy = 0;
      lb::WindowPixelsToDesign(x, y, &dx, &dy);
      gTouchScreen->HandleTouch(dx, dy, phase, static_cast<int>(id), atMs);
    });
    // The wheel stands in for a pinch, for the SDK's screens that zoom.
    window.SetWheelCallback([](float notches) { lb::OverlayStack::Get().Pinch(std::pow(1.1, notches)); });
    window.SetEventCallback([&lifecycle](lb::WindowEvent e) {
      switch (e) {
        case lb::WindowEvent::kFocusLost: lifecycle.FocusLost(); break;
        case lb::WindowEvent::kFocusGained: lifecycle.FocusGained(); break;
        case lb::WindowEvent::kMinimised: lifecycle.Minimised(); break;
        case lb::WindowEvent::kRestored: lifecycle.Restored(); break;
        case lb::WindowEvent::kQuit: break;  // the loop ends and terminates
      }
    });
    // Frames that leave their pixels out are not read back either: a
    // picture draws the frame it shows when it is taken.
    const bool drawOnDemand = opt.drawEvery > 1;
    if (drawOnDemand) {
      lb::SetPictureHook([&game] {
        const bool noted = lb::TakeFrameDrawn();
        const bool skipped = lb::DrawsSkipped();
        lb::SetDrawsSkipped(false);
        game.DrawFrame();
        lb::SetDrawsSkipped(skipped);
        lb::TakeFrameDrawn();
        if (noted) lb::NoteFrameDrawn();
      });
    } else if (!opt.screenshot.empty() || script.HasScreenshots()) {
      lb::SetFrameCapture(true);
    }
    std::optional<ScriptStageWatch> stageWatch;
    if (!opt.script.empty()) {
      stageWatch.emplace(script);
      script.currentStage = [&game] { return game.GetCurrentStageId(); };
      script.touch = [](int x, int y, int phase) {
        if (gTouchScreen) gTouchScreen->HandleTouch(x, y, phase, kScriptFinger);
      };
      script.findControl = [](const std::string& name, int* x, int* y) {
        MYUI::Control* c = MYUI::FindVisibleControl(name);
        if (c == nullptr) return false;
        const MYUI::Point at = MYUI::ScreenCentreOf(c);
        *x = at.x;
        *y = at.y;
        return true;
      };
      script.pressKey = [](int key) {
        if (GamePlay::ScriptRunner::DeliverToKeyboard(key) || key > 0xFF) return;
        MYUI::TouchProc::GetInstance()->KeyDown(0, key);
        MYUI::TouchProc::GetInstance()->KeyUp(0, key);
      };
      script.typeText = [](const std::string& utf8) { lb::DeliverText(utf8); };
      script.screenshot = [&callerDir, drawOnDemand, checkTexts = opt.checkTexts](const std::string& file) {
        const std::string path = file[0] == '/' ? file : callerDir + "/" + file;
        if (!WriteOpaqueShot(path, drawOnDemand)) return false;
        return !checkTexts || CheckShotTexts(path);
      };
      script.tookSomethingIn = [seen = uint64_t{0}]() mutable {
        const uint64_t now = lb::IntakeCount();
        const bool took = now != seen || FileDownload::Instance()->IsRunning();
        seen = now;
        return took;
      };
    }
    long frames = 0;
    long slowCount = 0;
    long drawnFrames = 0;
    uint32_t lastFrame = GetTimeMs();
    auto lastStepReal = std::chrono::steady_clock::now();
    GamePlay::ScriptRunner::Status scriptStatus = GamePlay::ScriptRunner::Status::kRunning;
    while (!gStopRequested && window.PollEvents()) {
      if (gSuspendRequested.exchange(false)) {
        lifecycle.Minimised();
        // Stopped here until the terminal continues the job.
        raise(SIGSTOP);
        lifecycle.Restored();
      }
      if (!driver.IsRunning()) {
        usleep(16000);
        continue;
      }
      // A frame made long on purpose (--dev-slow-frames).
      const bool slowFrame = opt.slowEvery > 0 && ++slowCount % opt.slowEvery == 0;
      if (slowFrame && opt.frameStepMs == 0) std::this_thread::sleep_for(std::chrono::milliseconds(opt.slowMs));
      if (opt.frameStepMs > 0) {
        lb::AdvanceSteppedClock(static_cast<uint32_t>(slowFrame ? opt.slowMs : opt.frameStepMs));
        // Behind the real clock (a slow frame), the next frames run at once
        // until it is caught up.
        if (opt.framePaced) {
          std::this_thread::sleep_for(std::chrono::milliseconds(lb::SteppedClockLeadMs()));
        } else if (lb::http::RunningCount() > 0 || GamePlay::ReconProcess::GetInstance()->ResponseTimeoutCount() > 0 ||
                   AwaitingGameServer() || lb::SerialQueue::PendingBlocks() > 0) {
          // Unpaced, but waiting for a peer (a download, an answer whose
          // time-out runs) or for a worker (a page laying out, a store
          // writing): a frame takes at least its step of real time, so
          // neither is given less time than the game's own wait promises.
          std::this_thread::sleep_until(lastStepReal + std::chrono::milliseconds(opt.frameStepMs));
        }
        lastStepReal = std::chrono::steady_clock::now();
      } else {
        driver.WaitNextFrame();
      }
      window.MakeCurrent();
      lb::Timers::Main().Run();
      const uint32_t now = GetTimeMs();
      devPlay->BeforeFrame(static_cast<int32_t>(now - lastFrame));
      devSdk.BeforeFrame();
      devStage.BeforeFrame();
      devApps->BeforeFrame();
      lb::UrlRouter::DeliverPosted();
      if (devStage.ExitCode() >= 0) {
        exitCode = devStage.ExitCode();
        break;
      }
      lastFrame = now;
      if (devPlay->ExitCode() >= 0) {
        exitCode = devPlay->ExitCode();
        break;
      }
      game.Update();
      const bool pixelsLeftOut = drawOnDemand && drawnFrames % opt.drawEvery != 0;
      lb::SetDrawsSkipped(pixelsLeftOut);
      game.Render();
      lb::SetDrawsSkipped(false);
      if (game.exitRequested) {
        exitCode = game.exitStatus;
        break;
      }
      if (lb::TakeFrameDrawn()) {
        ++drawnFrames;
        if (!pixelsLeftOut) window.Present();
        // What the first frame did not need starts now, a step a frame.
        lb::LateStart::Main().FramePresented();
        if (contextReadyUs != 0) {
          LB_LOG("start-up: first frame after %lld ms, %lld ms of it after the GL context, %lld ms of processor time",
                 static_cast<long long>(lb::MillisSinceProcessStart()),
                 static_cast<long long>((lb::MonotonicMicros() - contextReadyUs) / 1000),
                 static_cast<long long>(lb::ProcessCpuMs()));
          contextReadyUs = 0;
          if (!opt.openUrl.empty()) {
            // The URL may carry tokens: the SDK logs it without them.
            const bool handled = lb::UrlRouter::HandleIncoming(opt.openUrl);
            LB_LOG("lanebeat: --open-url handed to the game SDK, %s", handled ? "handled" : "not handled");
          }
        }
      }
      if (!opt.script.empty() && scriptStatus == GamePlay::ScriptRunner::Status::kRunning) {
        scriptStatus = script.Step(GetTimeMs());
        if (scriptStatus == GamePlay::ScriptRunner::Status::kQuit) break;
        if (scriptStatus == GamePlay::ScriptRunner::Status::kFailed) {
          exitCode = GamePlay::ScriptRunner::kFailedStatus;
          break;
        }
      }
      if (opt.frames > 0 && ++frames >= opt.frames) break;
    }
    driver.Stop();
    if (!opt.screenshot.empty() &&
        (!WriteOpaqueShot(opt.screenshot, drawOnDemand) || (opt.checkTexts && !CheckShotTexts(opt.screenshot))))
      screenshotFailed = true;
    lb::SetPictureHook(nullptr);
    // The game object ends its network thread before its stages go.
    devPlay.reset();
    devApps.reset();
    lb::UrlRouter::SetIncomingHandler(nullptr);
    lifecycle.Terminate();
    lb::Timers::Main().Clear();
    // The SDKs' queued writes finish before the exit handlers destroy what
    // they reach (the timers, the defaults, the shared locks).
    lb::SerialQueue::DrainAll();
  }
  window.Close();
  if (exitCode != 0) return exitCode;
  return screenshotFailed ? 1 : 0;
}
