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

#include "app/game.h"
#include "bootstrap/dev_play.h"
#include "bootstrap/dev_sdk.h"
#include "bootstrap/dev_stage.h"
#include "bootstrap/game_wiring.h"
#include "bootstrap/keyboard_router.h"
#include "bootstrap/script_runner.h"
#include "core/event_manager.h"
#include "core/file_download.h"
#include "core/login_platform.h"
#include "core/stage_id.h"
#include "devapps/dev_apps.h"
#include "engine/touch_screen.h"
#include "net/game_connection.h"
#include "net/recon_process.h"
#include "platform/clock.h"
#include "platform/frame_driver.h"
#include "platform/gaps.h"
#include "platform/glview.h"
#include "platform/http.h"
#include "platform/intake.h"
#include "platform/key_input.h"
#include "platform/late_start.h"
#include "platform/log.h"
#include "platform/overlay_view.h"
#include "platform/page/page_engine.h"
#include "platform/page/page_script.h"
#include "platform/paths.h"
#include "platform/process_stats.h"
#include "platform/serial_queue.h"
#include "platform/text_input.h"
#include "platform/timers.h"
#include "platform/url_router.h"
#include "platform/window.h"
#include "screens/login/login_stage.h"
#include "shell/app_lifecycle.h"
#include "shop/item_manager.h"
#include "shop/item_page/item_page_new.h"
#include "shell/shell.h"
#include "shell/ul_delegate.h"
#include "ui/drawn_text_check.h"
#include "ui/font_scale.h"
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
               "                     press NAME, tap X Y, key NAME [down|up [SONG_MS]],\n"
               "                     touch-note INDEX down|move|up SONG_MS, text UTF8, wait MS,\n"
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
// not read as they are drawn). `written` keeps the picture for the check.
bool WriteOpaqueShot(const std::string& path, bool drawNow, lb::FrameImage* written) {
  lb::FrameImage fresh;
  const lb::FrameImage* shot = drawNow ? (lb::ShotScreen(&fresh) ? &fresh : nullptr) : lb::LastDrawnFrame();
  if (shot == nullptr) {
    LB_LOG("lanebeat: no frame was drawn, no screenshot written");
    return false;
  }
  *written = *shot;
  for (size_t i = 3; i < written->rgba.size(); i += 4) written->rgba[i] = 0xFF;
  return lb::WritePng(path, *written);
}

// The drawn-text check over the screen a shot shows (--dev-check-texts),
// its inks read from the picture: its report beside the picture, each
// fault a log line. False on a fault.
bool CheckShotTexts(const std::string& path, const lb::FrameImage& picture) {
  MYUI::UIManager* root = MYUI::UIManager::GetInstance();
  MYUI::DrawnTextOptions options;
  options.picture = &picture;
  GetGameViewRect(&options.gameArea);
  const MYUI::DrawnTextResult result = MYUI::CheckDrawnScreen(root, options);
  const std::string report = MYUI::DrawnTextReport(root, result.faults, result.notChecked);
  if (!lb::WriteWholeFile(path + ".check", report.data(), report.size()))
    LB_LOG("lanebeat: the text check's report %s.check was not written", path.c_str());
  for (const std::string& f : result.faults) LB_LOG("lanebeat: text check of %s: %s", path.c_str(), f.c_str());
  return result.faults.empty();
}

// A whole decimal number from `lo` to `hi` and nothing after it.
bool ParseWhole(const char* text, long lo, long hi, long* out) {
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || n < lo || n > hi) return false;
  *out = n;
  return true;
}

// "EVERY:MS" of --dev-slow-frames, each part in its range.
bool ParseSlowFrames(const std::string& text, Options* opt) {
  const size_t colon = text.find(':');
  long every = 0, ms = 0;
  if (colon == std::string::npos || !ParseWhole(text.substr(0, colon).c_str(), 1, 1000, &every) ||
      !ParseWhole(text.c_str() + colon + 1, 1, 500, &ms))
    return false;
  opt->slowEvery = static_cast<int>(every);
  opt->slowMs = static_cast<int>(ms);
  return true;
}

// Options that are a whole number in a range; `wants` completes "--x wants ...".
struct NumberOption {
  const char* name;
  long lo, hi;
  const char* wants;
  void (*keep)(Options*, long);
};
const NumberOption kNumberOptions[] = {
    {"--frames", 1, LONG_MAX, "a positive number", [](Options* o, long n) { o->frames = n; }},
    {"--device", lb::kDevicePhone, lb::kDeviceDesktop, "a type from 1 to 6",
     [](Options* o, long n) { o->device = static_cast<int>(n); }},
    {"--dev-trial", 1, 65535, "a song pack id from 1 to 65535",
     [](Options* o, long n) { o->devTrialPack = static_cast<int>(n); }},
    {"--dev-autoplay-skip", 2, 1000, "a count of notes from 2 to 1000",
     [](Options* o, long n) { o->autoplaySkip = static_cast<int>(n); }},
    {"--dev-frame-step", 1, 100, "milliseconds from 1 to 100",
     [](Options* o, long n) { o->frameStepMs = static_cast<int>(n); }},
    {"--dev-draw-every", 1, 1000, "a frame count from 1 to 1000",
     [](Options* o, long n) { o->drawEvery = static_cast<int>(n); }},
};

// Options without a value.
const struct {
  const char* name;
  bool Options::*field;
} kSwitches[] = {{"--headless", &Options::headless},
                 {"--dev-autoplay", &Options::devAutoplay},
                 {"--dev-clock-log", &Options::devClockLog},
                 {"--dev-check-texts", &Options::checkTexts},
                 {"--dev-frame-paced", &Options::framePaced}};

// Options whose value is kept as given; the caller's relative paths are
// made absolute, as the game runs inside its bundle folder.
const struct {
  const char* name;
  std::string Options::*field;
  bool callerPath;
} kTexts[] = {{"--bundle-dir", &Options::bundleDir, false},
              {"--data-dir", &Options::dataDir, false},
              {"--screenshot", &Options::screenshot, true},
              {"--script", &Options::script, true}};

// Options whose value ParseShaped reads.
const struct {
  const char* name;
} kShapedOptions[] = {{"--dev-play"},  {"--dev-stage"},    {"--dev-slow-frames"}, {"--dev-login"},
                      {"--dev-platform"}, {"--open-url"}, {"--dev-sdk"},         {"--dev-apps"}};

// The options whose value has a shape of its own; false after saying why.
bool ParseShaped(const std::string& arg, const char* v, Options* opt) {
  std::string why;
  if (arg == "--dev-play") {
    if (GamePlay::ParseDevPlay(v, opt->play)) {
      opt->devPlay = true;
      return true;
    }
    std::fprintf(stderr,
                 "lanebeat: --dev-play wants SONG_ID:KEYS:DIFFICULTY (keys 4-6, difficulty 0-2) or "
                 "papa:SONG_ID:DIFFICULTY (difficulty 1-3), not '%s'\n",
                 v);
  } else if (arg == "--dev-stage") {
    if (GamePlay::ParseDevStage(v, opt->devStage)) return true;
    std::fprintf(stderr, "lanebeat: --dev-stage wants a stage id, not '%s'\n", v);
  } else if (arg == "--dev-slow-frames") {
    if (ParseSlowFrames(v, opt)) return true;
    std::fprintf(stderr, "lanebeat: --dev-slow-frames wants EVERY:MS (1-1000 frames, 1-500 ms), not '%s'\n", v);
  } else if (arg == "--dev-login") {
    const std::string login = v;
    const size_t colon = login.find(':');
    opt->devOpenId = login.substr(0, colon);
    opt->devToken = colon == std::string::npos ? std::string() : login.substr(colon + 1);
    if (!opt->devOpenId.empty() && (colon == std::string::npos || !opt->devToken.empty())) return true;
    std::fprintf(stderr, "lanebeat: --dev-login wants OPENID[:TOKEN], both not empty\n");
  } else if (arg == "--dev-platform") {
    const std::string n = v;
    if (n == "1" || n == "2") {
      opt->devPlatform = n == "1" ? GamePlay::kPlatformPalaver : GamePlay::kPlatformLumo;
      return true;
    }
    std::fprintf(stderr, "lanebeat: --dev-platform wants 1 or 2, not '%s'\n", v);
  } else if (arg == "--open-url") {
    opt->openUrl = v;
    if (*v != '\0') return true;
    std::fprintf(stderr, "lanebeat: --open-url wants a URL\n");
  } else if (arg == "--dev-sdk") {
    GamePlay::DevSdkCall call;
    if (GamePlay::ParseDevSdkCall(v, &call, &why)) {
      opt->devSdk.push_back(std::move(call));
      return true;
    }
    std::fprintf(stderr, "lanebeat: --dev-sdk: %s\n", why.c_str());
  } else if (arg == "--dev-apps") {
    if (devapps::ParseDevApps(v, &opt->devApps, &why)) return true;
    std::fprintf(stderr, "lanebeat: --dev-apps: %s\n", why.c_str());
  }
  return false;
}

// What one option needs of the others; false after saying why.
bool OptionsAgree(Options* opt) {
  const struct {
    bool broken;
    const char* why;
  } needs[] = {
      // A PaPa play starts with the server: without a login there is none.
      {opt->devPlay && opt->play.papa && opt->devOpenId.empty(),
       "--dev-play papa:SONG_ID:DIFFICULTY needs --dev-login"},
      {opt->devTrialPack > 0 && (!opt->devPlay || opt->play.papa),
       "--dev-trial needs a key-mode --dev-play SONG_ID:KEYS:DIFFICULTY"},
      {opt->autoplaySkip > 0 && !opt->devAutoplay, "--dev-autoplay-skip needs --dev-autoplay"},
      {opt->devPlatform != GamePlay::kPlatformGuest && opt->devOpenId.empty(), "--dev-platform needs --dev-login"},
      {opt->framePaced && opt->frameStepMs == 0, "--dev-frame-paced needs --dev-frame-step"},
      // A real-clock run is about real time: its frames keep their real cost.
      {opt->drawEvery > 1 && opt->frameStepMs == 0, "--dev-draw-every needs --dev-frame-step"},
  };
  for (const auto& need : needs) {
    if (!need.broken) continue;
    std::fprintf(stderr, "lanebeat: %s\n", need.why);
    return false;
  }
  if (!opt->devOpenId.empty() && opt->devToken.empty())
    opt->devToken = opt->devPlatform != GamePlay::kPlatformGuest ? kDevPlatformToken : kDevLoginToken;
  return true;
}

template <typename Table>
auto FindByName(const Table& table, const std::string& name) -> decltype(&table[0]) {
  for (const auto& row : table)
    if (name == row.name) return &row;
  return nullptr;
}

// 0 to go on, else the exit code (1 for a bad command line after printing
// why, -1 for --help).
int ParseOptions(int argc, char** argv, Options* opt) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return -1;
    if (const auto* s = FindByName(kSwitches, arg)) {
      opt->*s->field = true;
      continue;
    }
    const NumberOption* number = FindByName(kNumberOptions, arg);
    const auto* text = FindByName(kTexts, arg);
    if (number == nullptr && text == nullptr && FindByName(kShapedOptions, arg) == nullptr) {
      std::fprintf(stderr, "lanebeat: unknown option '%s'\n", arg.c_str());
      return 1;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "lanebeat: %s needs a value\n", arg.c_str());
      return 1;
    }
    const char* v = argv[++i];
    long n = 0;
    if (number != nullptr) {
      if (!ParseWhole(v, number->lo, number->hi, &n)) {
        std::fprintf(stderr, "lanebeat: %s wants %s, not '%s'\n", number->name, number->wants, v);
        return 1;
      }
      number->keep(opt, n);
    } else if (text != nullptr) {
      opt->*text->field = text->callerPath ? InCallerDir(v) : std::string(v);
    } else if (!ParseShaped(arg, v, opt)) {
      return 1;
    }
  }
  return OptionsAgree(opt) ? 0 : 1;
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

// A fresh data folder is made here; the bundle must exist. The game runs
// inside its bundle folder, where sprite containers and images are opened.
bool EnterFolders(const Options& opt, std::string* bundle) {
  *bundle = Absolute(opt.bundleDir.empty() ? ExecutableDir() + "/bundle" : opt.bundleDir);
  if (!lb::DirExists(*bundle)) {
    std::fprintf(stderr, "lanebeat: bundle folder '%s' not found\n", bundle->c_str());
    return false;
  }
  const std::string data = opt.dataDir.empty() ? lb::DefaultDataDir() : opt.dataDir;
  if (!lb::MakeDirs(data)) {
    std::fprintf(stderr, "lanebeat: cannot create data folder '%s'\n", data.c_str());
    return false;
  }
  lb::SetBundleDir(*bundle);
  lb::SetDataDir(Absolute(data));
  if (!lb::EnsureDataFolders()) return false;
  if (chdir(bundle->c_str()) != 0) {
    std::fprintf(stderr, "lanebeat: cannot enter '%s': %s\n", bundle->c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

// The main thread's timers (a store's delayed check, the local
// notifications' ticker) keep the game's stepped clock too: on the real one
// they would fall behind everything they pace.
void UseSteppedClocks() {
  lb::UseSteppedClock();
  const int64_t timersBase = lb::Timers::Main().Now();
  const uint32_t stepBase = GetTimeMs();
  lb::Timers::Main().SetClock([timersBase, stepBase] { return timersBase + (GetTimeMs() - stepBase); });
}

// One run of the game in an open window: the launch, the development
// stand-ins, the frames and the orderly end. The members are made in the
// order the game needs them and go in the reverse one.
class GameRun {
 public:
  GameRun(const Options& opt, lb::Window& window, GamePlay::ScriptRunner& script, const std::string& bundle,
          const std::string& callerDir);
  // Frames until the game, the script, a stand-in, a stop signal, the
  // window or the frame count ends them; the exit status.
  int RunFrames(int64_t contextReadyUs);
  // Ends the game as the system's termination would; false when the
  // --screenshot could not be written.
  bool End();

 private:
  void Launch(const std::string& bundle);
  void HandDevLogin();
  void WireWindow();
  void WireScript(const std::string& callerDir);
  // Waits until the next frame is due, or moves the stepped clock.
  void AwaitFrame(bool slowFrame);
  // The first presented frame logs the start-up and hands over --open-url.
  void NoteFirstFrame(int64_t contextReadyUs);

  const Options& opt_;
  lb::Window& window_;
  GamePlay::ScriptRunner& script_;
  // Frames that leave their pixels out are not read back either: a
  // picture draws the frame it shows when it is taken.
  const bool drawOnDemand_;
  GamePlay::BootFrameSteps steps_;
  GamePlay::BootServices services_;
  std::optional<lb::FrameDriver> driver_;
  // The game object is made by the launch and ended by the termination.
  std::optional<AppLifecycle> lifecycle_;
  std::optional<devapps::DevApps> devApps_;
  GamePlay::Game* game_ = nullptr;
  // Ended before the game object it drives.
  std::optional<GamePlay::DevPlay> devPlay_;
  std::optional<GamePlay::DevStage> devStage_;
  std::optional<GamePlay::DevSdk> devSdk_;
  std::optional<ScriptStageWatch> stageWatch_;
  std::optional<GamePlay::KeyboardRouter> keyboard_;
  std::chrono::steady_clock::time_point lastStepReal_;
};

GameRun::GameRun(const Options& opt, lb::Window& window, GamePlay::ScriptRunner& script, const std::string& bundle,
                 const std::string& callerDir)
    : opt_(opt), window_(window), script_(script), drawOnDemand_(opt.drawEvery > 1) {
  Launch(bundle);
  HandDevLogin();
  devPlay_.emplace(*game_, opt_.devPlay, opt_.play, opt_.devAutoplay, opt_.devClockLog);
  if (!opt_.devOpenId.empty()) devPlay_->PlayAfterLogin();
  if (opt_.devTrialPack > 0) devPlay_->PlayAsTrial(opt_.devTrialPack);
  if (opt_.autoplaySkip > 0) devPlay_->SkipPaPaNotes(opt_.autoplaySkip);
  devStage_.emplace(*game_, opt_.devStage);
  devSdk_.emplace(*game_, opt_.devSdk);
  WireWindow();
  if (drawOnDemand_) {
    lb::SetPictureHook([game = game_] {
      const bool noted = lb::TakeFrameDrawn();
      const bool skipped = lb::DrawsSkipped();
      lb::SetDrawsSkipped(false);
      game->DrawFrame();
      lb::SetDrawsSkipped(skipped);
      lb::TakeFrameDrawn();
      if (noted) lb::NoteFrameDrawn();
    });
  } else if (!opt_.screenshot.empty() || script_.HasScreenshots()) {
    lb::SetFrameCapture(true);
  }
  if (!opt_.script.empty()) WireScript(callerDir);
}

void GameRun::Launch(const std::string& bundle) {
  shell::Install();
  // The configuration download that the logo stage starts on the first
  // frame waits for that frame to be shown: libcurl is not loaded before.
  lb::http::HoldUntilFirstFrame();
  shell::LaunchSteps(bundle + "/", [this] { window_.Present(); });
  driver_.emplace(window_.RefreshRate() > 0 ? window_.RefreshRate() : 60);
  // Nothing undefined shows before the first drawn frame, nor after the
  // window comes back to the front.
  driver_->SetStartHook([this] {
    window_.MakeCurrent();
    lb::ClearToBackground();
  });
  ULDelegate::SetGameSetup([this](GamePlay::Game& game) {
    game.SetFrameSteps(&steps_);
    game.SetServices(&services_);
  });
  lifecycle_.emplace();
  lifecycle_->SetAnimationHooks([this] { driver_->Stop(); }, [this] { driver_->Start(); });
  // URLs other applications open in the game (the stand-in apps' answers
  // and --open-url) reach the game SDK through one entry.
  lb::UrlRouter::SetIncomingHandler([this](const std::string& url) { return lifecycle_->OpenURL(url); });
  // The stand-in apps start before the game SDK asks whether they exist.
  devApps_.emplace(opt_.devApps);
  lifecycle_->Launch();
  game_ = gGame;
}

// What the SDK's guest login would hand the login stage. The start-up road
// runs first; the login stage takes the identity on its entry.
void GameRun::HandDevLogin() {
  if (opt_.devOpenId.empty()) return;
  services_.SetSdkLoginPlatform(opt_.devPlatform);
  // A platform login stands for that platform's app on this machine.
  if (opt_.devPlatform != GamePlay::kPlatformGuest) shell::SetDevInstalledPlatform(opt_.devPlatform);
  if (auto* login = GamePlay::LoginStage::GetInstance())
    login->SetPendingIdentity(opt_.devOpenId, opt_.devToken, opt_.devPlatform);
}

void GameRun::WireWindow() {
  // Touches reach the touch screen in design pixels, once it exists.
  window_.SetTouchCallback([](lb::TouchPhase phase, long id, float x, float y, uint32_t atMs) {
    if (!gTouchScreen) return;
    int dx = 0, dy = 0;
    lb::WindowPixelsToDesign(x, y, &dx, &dy);
    gTouchScreen->HandleTouch(dx, dy, phase, static_cast<int>(id), atMs);
  });
  // Keys: lane fingers in a play, Escape as the back key, the pause.
  keyboard_.emplace(*game_);
  lb::SetKeyHandler([this](const lb::KeyEvent& e) { keyboard_->OnKey(e); });
  // The wheel stands in for a pinch, for the SDK's screens that zoom.
  window_.SetWheelCallback([](float notches) { lb::OverlayStack::Get().Pinch(std::pow(1.1, notches)); });
  window_.SetEventCallback([this](lb::WindowEvent e) {
    switch (e) {
      case lb::WindowEvent::kFocusLost: lifecycle_->FocusLost(); break;
      case lb::WindowEvent::kFocusGained: lifecycle_->FocusGained(); break;
      case lb::WindowEvent::kMinimised: lifecycle_->Minimised(); break;
      case lb::WindowEvent::kRestored: lifecycle_->Restored(); break;
      case lb::WindowEvent::kQuit: break;  // the loop ends and terminates
    }
  });
}

void GameRun::WireScript(const std::string& callerDir) {
  stageWatch_.emplace(script_);
  script_.currentStage = [game = game_] { return game->GetCurrentStageId(); };
  script_.touch = [](int x, int y, int phase) {
    if (gTouchScreen) gTouchScreen->HandleTouch(x, y, phase, kScriptFinger);
  };
  script_.findControl = [](const std::string& name, int* x, int* y) {
    MYUI::Control* c = MYUI::FindVisibleControl(name);
    if (c == nullptr) return false;
    const MYUI::Point at = MYUI::ScreenCentreOf(c);
    *x = at.x;
    *y = at.y;
    return true;
  };
  script_.key = [](int key, bool down, uint32_t atMs) {
    if (down && GamePlay::ScriptRunner::DeliverToKeyboard(key)) return;
    lb::DeliverKeyEvent(key, down, false, atMs);
  };
  script_.songMoment = GamePlay::PlaySongMoment;
  script_.touchNote = [](int index, int phase, uint32_t atMs) { return GamePlay::TouchPaPaNote(index, phase, atMs); };
  script_.typeText = [](const std::string& utf8) { lb::DeliverText(utf8); };
  script_.chooseItems = [](const std::vector<uint16_t>& ids) {
    GamePlay::ItemManager* items = GamePlay::ItemManager::GetInstance();
    const GamePlay::ItemPageNewUIImpl* page = items->GetItemPage();
    if (page == nullptr || !page->Visible) return false;
    items->SetSelectedItems(ids.data(), static_cast<int>(ids.size()));
    return true;
  };
  script_.screenshot = [callerDir, drawOnDemand = drawOnDemand_, checkTexts = opt_.checkTexts](const std::string& file) {
    const std::string path = file[0] == '/' ? file : callerDir + "/" + file;
    lb::FrameImage picture;
    if (!WriteOpaqueShot(path, drawOnDemand, &picture)) return false;
    return !checkTexts || CheckShotTexts(path, picture);
  };
  script_.tookSomethingIn = [seen = uint64_t{0}]() mutable {
    const uint64_t now = lb::IntakeCount();
    const bool took = now != seen || FileDownload::Instance()->IsRunning();
    seen = now;
    return took;
  };
  script_.wallMs = [] {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  };
}

void GameRun::AwaitFrame(bool slowFrame) {
  if (opt_.frameStepMs == 0) {
    // A frame made long on purpose (--dev-slow-frames).
    if (slowFrame) std::this_thread::sleep_for(std::chrono::milliseconds(opt_.slowMs));
    driver_->WaitNextFrame();
    return;
  }
  lb::AdvanceSteppedClock(static_cast<uint32_t>(slowFrame ? opt_.slowMs : opt_.frameStepMs));
  // Behind the real clock (a slow frame), the next frames run at once
  // until it is caught up.
  if (opt_.framePaced) {
    std::this_thread::sleep_for(std::chrono::milliseconds(lb::SteppedClockLeadMs()));
  } else if (lb::http::RunningCount() > 0 || GamePlay::ReconProcess::GetInstance()->ResponseTimeoutCount() > 0 ||
             AwaitingGameServer() || lb::SerialQueue::PendingBlocks() > 0) {
    // Unpaced, but waiting for a peer (a download, an answer whose
    // time-out runs) or for a worker (a page laying out, a store
    // writing): a frame takes at least its step of real time, so
    // neither is given less time than the game's own wait promises.
    std::this_thread::sleep_until(lastStepReal_ + std::chrono::milliseconds(opt_.frameStepMs));
  }
  lastStepReal_ = std::chrono::steady_clock::now();
}

void GameRun::NoteFirstFrame(int64_t contextReadyUs) {
  LB_LOG("start-up: first frame after %lld ms, %lld ms of it after the GL context, %lld ms of processor time",
         static_cast<long long>(lb::MillisSinceProcessStart()),
         static_cast<long long>((lb::MonotonicMicros() - contextReadyUs) / 1000),
         static_cast<long long>(lb::ProcessCpuMs()));
  if (opt_.openUrl.empty()) return;
  // The URL may carry tokens: the SDK logs it without them.
  const bool handled = lb::UrlRouter::HandleIncoming(opt_.openUrl);
  LB_LOG("lanebeat: --open-url handed to the game SDK, %s", handled ? "handled" : "not handled");
}

int GameRun::RunFrames(int64_t contextReadyUs) {
  long frames = 0, slowCount = 0, drawnFrames = 0;
  uint32_t lastFrame = GetTimeMs();
  using Script = GamePlay::ScriptRunner;
  Script::Status scriptStatus = opt_.script.empty() ? Script::Status::kFinished : Script::Status::kRunning;
  lastStepReal_ = std::chrono::steady_clock::now();
  while (!gStopRequested && window_.PollEvents()) {
    if (gSuspendRequested.exchange(false)) {
      lifecycle_->Minimised();
      // Stopped here until the terminal continues the job.
      raise(SIGSTOP);
      lifecycle_->Restored();
    }
    if (!driver_->IsRunning()) {
      usleep(16000);
      continue;
    }
    AwaitFrame(opt_.slowEvery > 0 && ++slowCount % opt_.slowEvery == 0);
    window_.MakeCurrent();
    lb::Timers::Main().Run();
    const uint32_t now = GetTimeMs();
    devPlay_->BeforeFrame(static_cast<int32_t>(now - lastFrame));
    devSdk_->BeforeFrame();
    devStage_->BeforeFrame();
    devApps_->BeforeFrame();
    lb::UrlRouter::DeliverPosted();
    if (devStage_->ExitCode() >= 0) return devStage_->ExitCode();
    lastFrame = now;
    if (devPlay_->ExitCode() >= 0) return devPlay_->ExitCode();
    game_->Update();
    const bool pixelsLeftOut = drawOnDemand_ && drawnFrames % opt_.drawEvery != 0;
    lb::SetDrawsSkipped(pixelsLeftOut);
    game_->Render();
    lb::SetDrawsSkipped(false);
    if (game_->exitRequested) return game_->exitStatus;
    if (lb::TakeFrameDrawn()) {
      if (!pixelsLeftOut) window_.Present();
      // What the first frame did not need starts now, a step a frame.
      lb::LateStart::Main().FramePresented();
      if (drawnFrames++ == 0) NoteFirstFrame(contextReadyUs);
    }
    if (scriptStatus == Script::Status::kRunning) {
      scriptStatus = script_.Step(GetTimeMs());
      if (scriptStatus == Script::Status::kQuit) return 0;
      if (scriptStatus == Script::Status::kFailed) return Script::kFailedStatus;
    }
    if (opt_.frames > 0 && ++frames >= opt_.frames) return 0;
  }
  return 0;
}

bool GameRun::End() {
  // What leaving costs, said at the end: nothing the game holds (a page
  // and its pictures, a script, a write) may keep it from going.
  const int64_t endFromUs = lb::MonotonicMicros(), endFromCpuMs = lb::ProcessCpuMs();
  driver_->Stop();
  lb::SetKeyHandler(nullptr);
  lb::FrameImage picture;
  const bool shot = opt_.screenshot.empty() || (WriteOpaqueShot(opt_.screenshot, drawOnDemand_, &picture) &&
                                                 (!opt_.checkTexts || CheckShotTexts(opt_.screenshot, picture)));
  lb::SetPictureHook(nullptr);
  // The game object ends its network thread before its stages go.
  devPlay_.reset();
  devApps_.reset();
  lb::UrlRouter::SetIncomingHandler(nullptr);
  lifecycle_->Terminate();
  lb::Timers::Main().Clear();
  // A page that changes without end must not hold the exit: its waiting
  // layouts and script runs are left (what it stored is written).
  lb::page::AbandonLayouts();
  lb::page::PageScript::AbandonAll();
  // The SDKs' queued writes finish before the exit handlers destroy what
  // they reach (the timers, the defaults, the shared locks).
  lb::SerialQueue::DrainAll();
  LB_LOG("lanebeat: left in %lld ms (%lld ms of processor time)",
         static_cast<long long>((lb::MonotonicMicros() - endFromUs) / 1000),
         static_cast<long long>(lb::ProcessCpuMs() - endFromCpuMs));
  return shot;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  const int parsed = ParseOptions(argc, argv, &opt);
  if (parsed != 0) {
    PrintUsage(parsed == -1 ? stdout : stderr);
    return parsed == -1 ? 0 : 2;
  }
  GamePlay::ScriptRunner script;
  std::string why;
  if (!opt.script.empty() && !script.LoadFile(opt.script, &why)) {
    std::fprintf(stderr, "lanebeat: --script: %s\n", why.c_str());
    return 2;
  }
  const std::string callerDir = InCallerDir(".");
  std::string bundle;
  if (!EnterFolders(opt, &bundle)) return 1;
  if (opt.frameStepMs > 0) UseSteppedClocks();
  signal(SIGINT, OnStopSignal);
  signal(SIGTERM, OnStopSignal);
  signal(SIGTSTP, OnSuspendSignal);

  if (opt.device != 0) SetDeviceType(opt.device);
  // The window is the chosen device's screen; the game area lies in it.
  const lb::DeviceGeometry* screen = lb::GetDeviceGeometry(GetDeviceType());
  lb::Window window;
  const bool headless = opt.headless || !lb::HasDisplay();
  if (!window.Open(headless, screen->screen_width_px, screen->screen_height_px, "lanebeat")) return 1;
  // Letters are drawn from glyphs set at their size on this screen.
  MYUI::SetFontScreenScale(float(screen->game_view.width) / 960.0f);
  // The game's own share of start-up is counted from here: what comes
  // before (loading, the window and the driver's context) is not ours.
  const int64_t contextReadyUs = lb::MonotonicMicros();
  LB_LOG("lanebeat: %s, bundle %s, data %s", window.IsHeadless() ? "headless" : "window", bundle.c_str(),
         lb::DataDir().c_str());
  int exitCode = 0;
  bool shotWritten = true;
  {
    GameRun run(opt, window, script, bundle, callerDir);
    exitCode = run.RunFrames(contextReadyUs);
    shotWritten = run.End();
  }
  window.Close();
  if (exitCode != 0) return exitCode;
  return shotWritten ? 0 : 1;
}
