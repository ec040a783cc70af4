#include "support/frame_runs.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/child_process.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace lbtest {

namespace {

// A fresh data folder's first main page offers the tutorial first.
constexpr const char* kToMainPage = "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\n";
// The window waits for the game to settle: half a second of frames that took
// nothing in. On a loaded machine a server's answer or a download comes late
// on the stepped clock, and the first draw of what it brings (a label's new
// text, a face for its script) is load, not a steady frame. The window is
// every frame from there on, so what any later frame allocates still counts.
constexpr const char* kSettle = "wait-quiet 30 120000\n";

// The dense play's chart: no song's own, so the benchmark serves it
// itself, from a copy of the server's tree, as the song's easy chart, with
// a digest list that names no file (every one then passes).
constexpr const char* kDenseChart = "bench_charts/bench_rain_20k_4k.imd";
constexpr const char* kDenseSongChart = "http/res/song/ember_trail/ember_trail_4k_ez.imd";

bool ServeDenseChart(const std::string& tree, std::string& failure) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", tree, fs::copy_options::recursive, ec);
  if (!ec) fs::copy_file(std::string(LANEBEAT_BINARY_DIR) + "/" + kDenseChart, tree + "/" + kDenseSongChart,
                         fs::copy_options::overwrite_existing, ec);
  if (ec) {
    failure = "the server's tree with the dense chart cannot be made: " + ec.message() + " (" + kDenseChart +
              " comes with the benchmarks)";
    return false;
  }
  if (!MakeZip(tree + "/http/res/MD5List.zip",
               {{"MD5List.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MD5>\n  <_md5version_ value=\"1\" />\n</MD5>\n"}})) {
    failure = "the dense play's digest list cannot be written";
    return false;
  }
  return true;
}

struct Plan {
  std::vector<std::string> args;
  std::string script;
  int stage;
  // The window: frames of `stage` from `fromMs` after its entry (or, in
  // play, from judge clock `fromJudge` to `toJudge`; or, when `fromFrame`
  // is set, from that frame of the stage on, its first being 0).
  uint32_t fromMs;
  int32_t fromJudge, toJudge;
  int fromFrame = -1;
};

Plan PlanOf(Screen screen) {
  switch (screen) {
    case Screen::kMainPage:
      // The ticker changes its notice every 5.5 s; its labels have shown
      // both notices by the second change, and the window holds the third.
      return {{"--dev-login", "frame-bench"}, std::string(kToMainPage) + "wait 12000\n" + kSettle + "wait 10000\nquit\n",
              25, 12000, 0, 0};
    case Screen::kSongList: {
      std::string script = std::string(kToMainPage) +
                           "wait 1500\npress BtnMore 20000\nwait-stage 4 20000\nwait 1000\npress PanelMode0 10000\n"
                           "wait-stage 7 20000\nwait 3000\n" + kSettle;
      // A finger scrolls the list down and up again, eight times.
      for (int i = 0; i < 8; ++i) script += "drag 300 500 300 200 400\nwait 100\ndrag 300 200 300 500 400\nwait 100\n";
      script += "quit\n";
      // The first seconds fetch the rows' title pictures.
      return {{"--dev-login", "frame-bench"}, script, 7, 3000, 0, 0};
    }
    case Screen::kDensePlay:
      // Without a login the play is a novice's: no start answer, no
      // reports, no revive; every note in reach of the autoplay. Song 4's
      // easy chart is the benchmark's own rain (ServeDenseChart). The
      // window counts some 350 frames of the rain (judge clock 4 s to
      // 10 s): every kind of note has come and gone many times by then,
      // and each frame of the rain costs as much as any later one.
      return {{"--dev-play", "4:4:0", "--dev-autoplay"},
              std::string("wait-stage 2 120000\n") + kSettle + "wait 16000\nquit\n", 2, 0, 4000, 10000};
    case Screen::kDensePlaySlow:
      // Every frame of the song from the play's second: the first builds
      // the play, everything after it must find its room made. A long
      // frame every 20 brings some 200 notes at once.
      return {{"--dev-play", "4:4:0", "--dev-autoplay", "--dev-slow-frames", "20:200"},
              std::string("wait-stage 2 120000\n") + kSettle + "wait 6000\nquit\n",
              2,
              0,
              0,
              0,
              1};
  }
  return {};
}

std::string Tail(const std::string& text, int lines) {
  size_t at = text.size();
  for (int n = 0; n <= lines && at > 0; ++n) {
    at = text.rfind('\n', at - 1);
    if (at == std::string::npos) return text;
  }
  return text.substr(at + 1);
}

}  // namespace

std::vector<CountedFrame> ReadCountedFrames(const std::string& path, int64_t* peakResidentKiB) {
  std::vector<CountedFrame> frames;
  std::istringstream in(ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    long long peak = 0;
    if (std::sscanf(line.c_str(), "peak_kib %lld", &peak) == 1) {
      if (peakResidentKiB != nullptr) *peakResidentKiB = peak;
      continue;
    }
    CountedFrame f;
    long long gameUs, driverUs, vertices, upload, allocBytes, textureKiB;
    if (std::sscanf(line.c_str(), "%d %d %u %d %lld %lld %d %d %lld %lld %d %lld %d %lld", &f.index, &f.stage, &f.ms,
                    &f.judge, &gameUs, &driverUs, &f.draws, &f.binds, &vertices, &upload, &f.gameAllocs, &allocBytes,
                    &f.driverAllocs, &textureKiB) != 14)
      continue;
    f.gameUs = gameUs;
    f.driverUs = driverUs;
    f.vertices = vertices;
    f.uploadBytes = upload;
    f.gameAllocBytes = allocBytes;
    f.textureKiB = textureKiB;
    frames.push_back(f);
  }
  return frames;
}

const char* ScreenName(Screen screen) {
  switch (screen) {
    case Screen::kMainPage: return "main_page";
    case Screen::kSongList: return "song_list";
    case Screen::kDensePlay: return "dense_play";
    case Screen::kDensePlaySlow: return "dense_play_slow";
  }
  return "?";
}

FrameRun RunScreen(Screen screen) {
  FrameRun run;
  const std::string counted = std::string(LANEBEAT_BINARY_DIR) + "/lanebeat_counted";
  if (::access(counted.c_str(), X_OK) != 0) {
    run.failure = counted + " is not built (it comes with the benchmarks)";
    return run;
  }
  TempDir dir;
  std::vector<std::string> serverArgs;
  if (screen == Screen::kDensePlay || screen == Screen::kDensePlaySlow) {
    const std::string tree = dir.path() + "/server";
    if (!ServeDenseChart(tree, run.failure)) return run;
    serverArgs = {"--data", tree};
  }
  LocalServerProcess server(serverArgs);
  if (!server.Ready()) {
    run.failure = "the local server did not start:\n" + server.Output();
    return run;
  }
  const Plan plan = PlanOf(screen);
  const std::string stats = dir.path() + "/frames.txt";
  std::vector<std::string> args = plan.args;
  // Every frame is 17 ms of the game's clock and the next begins at once:
  // the same frames on a loaded machine as on a quiet one. The counts are
  // of whole frames, the driver's draws among them.
  for (const char* a : {"--dev-frame-step", "17", lbtest::kEveryFrame, "--script"}) args.push_back(a);
  args.push_back(dir.Write("screen.script", plan.script));
  ::setenv("LANEBEAT_FRAME_STATS", stats.c_str(), 1);
  int status = -1;
  {
    GameProcess game(args, server.GamePort(), server.NotifyPort(), server.HttpPort(), "", "", counted);
    const bool ended = game.WaitFor("ULDelegate::applicationWillTerminate", 300000);
    status = game.Stop();
    run.log = game.Output();
    if (!ended || status != 0) {
      run.failure = "the counted game " + std::string(ended ? "ended with status " + std::to_string(status)
                                                            : "did not end") +
                    "; its log ends:\n" + Tail(run.log, 40) + "\nthe server's:\n" + Tail(server.Output(), 20);
    }
  }
  ::unsetenv("LANEBEAT_FRAME_STATS");
  if (!run.failure.empty()) return run;

  run.frames = ReadCountedFrames(stats, &run.peakResidentKiB);
  for (const CountedFrame& f : run.frames)
    if (f.stage == plan.stage) run.textureKiB = f.textureKiB;
  // The window lies in the last stretch of frames on the screen's stage,
  // short of the frames around the quit.
  size_t last = run.frames.size();
  while (last > 0 && run.frames[last - 1].stage != plan.stage) --last;
  size_t first = last;
  while (first > 0 && run.frames[first - 1].stage == plan.stage) --first;
  if (last - first > 5) last -= 5;
  uint32_t quietMs = 0;
  const size_t quiet = run.log.rfind("ScriptRunner: quiet from game ms ");
  if (quiet == std::string::npos ||
      std::sscanf(run.log.c_str() + quiet, "ScriptRunner: quiet from game ms %u", &quietMs) != 1) {
    run.failure = "the script's wait for quiet frames left no line; the log ends:\n" + Tail(run.log, 40);
    return run;
  }
  // In play the window spans the same stretch of the judge clock, from the
  // planned start or the quiet, whichever is later.
  int32_t fromJudge = plan.fromJudge;
  for (size_t i = first; i < last && plan.stage == 2; ++i)
    if (static_cast<int32_t>(run.frames[i].ms - quietMs) >= 0) {
      fromJudge = std::max(fromJudge, run.frames[i].judge);
      break;
    }
  const int32_t toJudge = fromJudge + (plan.toJudge - plan.fromJudge);
  for (size_t i = first; i < last; ++i) {
    const CountedFrame& f = run.frames[i];
    if (static_cast<int32_t>(f.ms - quietMs) < 0) continue;
    const bool in = plan.fromFrame >= 0 ? i - first >= static_cast<size_t>(plan.fromFrame)
                    : plan.stage == 2   ? f.judge >= fromJudge && f.judge <= toJudge
                                        : f.ms - run.frames[first].ms >= plan.fromMs;
    if (in) run.window.push_back(f);
  }
  if (run.window.size() < 100) {
    run.failure = "only " + std::to_string(run.window.size()) + " steady frames on stage " +
                  std::to_string(plan.stage) + " of " + std::to_string(run.frames.size()) + "; the log ends:\n" +
                  Tail(run.log, 40);
    return run;
  }
  run.ok = true;
  return run;
}

FrameFigures Summarise(const std::vector<CountedFrame>& frames) {
  FrameFigures s;
  s.frames = static_cast<int>(frames.size());
  if (frames.empty()) return s;
  int worst = -1;
  for (const CountedFrame& f : frames) {
    s.gameUs += static_cast<double>(f.gameUs);
    s.driverUs += static_cast<double>(f.driverUs);
    s.draws += f.draws;
    s.binds += f.binds;
    s.vertices += static_cast<double>(f.vertices);
    s.uploadBytes += static_cast<double>(f.uploadBytes);
    s.gameAllocs += f.gameAllocs;
    s.driverAllocs += f.driverAllocs;
    s.totalGameAllocs += f.gameAllocs;
    if (f.gameAllocs > worst) {
      worst = f.gameAllocs;
      s.worstFrame = f.index;
    }
  }
  const double n = static_cast<double>(frames.size());
  for (double* v : {&s.gameUs, &s.driverUs, &s.draws, &s.binds, &s.vertices, &s.uploadBytes, &s.gameAllocs,
                    &s.driverAllocs})
    *v /= n;
  return s;
}

BareRun RunBare(int quads, bool sound, const std::string& replay) {
  BareRun run;
  std::vector<std::string> command = {std::string(LANEBEAT_BINARY_DIR) + "/bare_frame"};
  if (quads > 0) {
    command.push_back("--quads");
    command.push_back(std::to_string(quads));
  }
  if (sound) command.push_back("--sound");
  if (!replay.empty()) {
    command.push_back("--replay");
    command.push_back(replay);
  }
  TempDir dir;
  const std::string out = dir.path() + "/bare.out";
  const pid_t pid = StartWithOutput(command, out);
  if (pid <= 0) {
    run.failure = "bare_frame did not start";
    return run;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  const std::string said = ReadFile(out);
  long long cpu = 0, peak = 0, afterContext = 0;
  const size_t at = said.find("bare_frame: cpu_ms=");
  if (at == std::string::npos ||
      std::sscanf(said.c_str() + at, "bare_frame: cpu_ms=%lld peak_kib=%lld after_context_ms=%lld", &cpu, &peak,
                  &afterContext) != 3) {
    run.failure = "bare_frame said: " + said;
    return run;
  }
  run.cpuMs = cpu;
  run.peakResidentKiB = peak;
  run.afterContextMs = afterContext;
  long long draws = 0;
  const size_t replayed = said.find("bare_frame: replayed frames=");
  if (replayed != std::string::npos &&
      std::sscanf(said.c_str() + replayed, "bare_frame: replayed frames=%d draws=%lld", &run.replayedFrames, &draws) == 2)
    run.replayedDraws = draws;
  if (!replay.empty() && run.replayedFrames == 0) {
    run.failure = "bare_frame played no frame back: " + said;
    return run;
  }
  run.ok = true;
  return run;
}

}  // namespace lbtest
