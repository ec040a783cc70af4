// Plays that the machine stops: the real game on its real clock, at nice 15
// beside a busy loop on one and a half times the cores, stopped (SIGSTOP)
// and continued. However long the game stood, every note is judged once at
// its own moment: an autoplayed play stopped 1.6 s five times and then 3 s
// ends with a result, counts exactly the chart's judge points, judges no
// note twice and scores the maximum; a player's key held through a stall
// holds its note. Three runs of each play, all at once.
//
// A player's plays, keys (key mode) and touches (PaPa) stamped on the
// song's time by the script, stopped at chosen moments of the song: slides
// and chains taken before a stall and moved inside it, a hold let go inside
// one, the song's end inside one with its last notes unplayed. Each ends
// with the very result of the same play without the stalls.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/busy_loop.h"
#include "support/chart_strokes.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/play_result_line.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "tools/chartpack/chart_text.h"
#include "tools/chartpack/papa_text.h"

namespace {

constexpr const char* kSkipTutorial = "wait-stage 11 150000\npress btnSkip 60000\n";
#if defined(__SANITIZE_ADDRESS__)
// A sanitized game takes several times a plain one's processor time: at
// nice 15 beside the load it starved past the server's answer time-outs
// before its play began, and its long frames took a slide's move in the
// frame of the grab that set its stop off. The sanitized runs take the
// same paths with one run of each play at the load's own priority, a busy
// loop a core, and at least one move made in its stop.
constexpr int kPlays = 1;
constexpr int kGameNice = 0;
constexpr int kLoopsPerTwoCores = 2;
constexpr int kMovesInStops = 1;
#else
constexpr int kPlays = 3;
constexpr int kGameNice = 15;
constexpr int kLoopsPerTwoCores = 3;
constexpr int kMovesInStops = 2;
#endif

struct Stall {
  int afterMs;  // after the play's first judgement, by the wall clock
  int forMs;
  // Or at once when the game logs this line (after the stall before).
  std::string at = {};
};
const std::vector<Stall> kStalls = {{4000, 1600}, {12000, 1600}, {20000, 1600}, {28000, 1600}, {36000, 1600},
                                    {42000, 3000}};

// The calling thread at `nice` while it lives: the processes it starts
// inherit it, the threads already running keep their own.
class ScopedNice {
 public:
  explicit ScopedNice(int nice) : was_(getpriority(PRIO_PROCESS, 0)) { setpriority(PRIO_PROCESS, 0, nice); }
  ~ScopedNice() { setpriority(PRIO_PROCESS, 0, was_); }

 private:
  int was_;
};

// Stops the game as `stalls` say, counted from the first log line that
// holds `first`; gives up when the game ends first. `stoppedAt` gets the
// length of the game's log as each stop began: what it wrote before it.
void StallGame(lbtest::GameProcess* game, const std::string& first, std::vector<Stall> stalls,
               std::vector<size_t>* stoppedAt) {
  using Clock = std::chrono::steady_clock;
  while (game->Output().find(first) == std::string::npos) {
    if (!game->Running()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const Clock::time_point start = Clock::now();
  size_t seen = 0;
  for (const Stall& s : stalls) {
    if (!s.at.empty()) {
      // Read on from where the last look ended, a line's length back.
      for (std::string tail;; tail = game->OutputFrom(seen)) {
        const size_t found = tail.find(s.at);
        if (found != std::string::npos) {
          seen += found + s.at.size();
          break;
        }
        if (!game->Running()) return;
        seen += tail.size() > 200 ? tail.size() - 200 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    } else {
      std::this_thread::sleep_until(start + std::chrono::milliseconds(s.afterMs));
    }
    const pid_t pid = game->Pid();
    if (pid <= 0 || ::kill(pid, SIGSTOP) != 0) return;
    // The log goes straight to its file: what is there was written before.
    stoppedAt->push_back(seen + game->OutputFrom(seen).size());
    std::this_thread::sleep_for(std::chrono::milliseconds(s.forMs));
    ::kill(pid, SIGCONT);
  }
}

// The number after `key` in the line at `at`, or -1.
int FieldOf(const std::string& out, size_t at, const std::string& key) {
  const size_t end = out.find('\n', at);
  const size_t k = out.find(key, at);
  return k == std::string::npos || k > end ? -1 : std::atoi(out.c_str() + k + key.size());
}

// The notes judged more than once that take one judgement: key mode names
// a tap by its ordinal (a hold's ticks and a slide have none), PaPa every
// judgement by its note, and its taps and slides (kinds 1 and 2) take one.
int JudgedTwice(const std::string& out) {
  std::map<int, int> taps;
  for (size_t at = out.find("judge ordinal="); at != std::string::npos; at = out.find("judge ordinal=", at + 1))
    if (out.compare(at > 5 ? at - 5 : 0, 5, "papa ") != 0 && FieldOf(out, at, "ordinal=") >= 0)
      ++taps[FieldOf(out, at, "ordinal=")];
  for (size_t at = out.find("papa judge index="); at != std::string::npos; at = out.find("papa judge index=", at + 1)) {
    const int kind = FieldOf(out, at, " kind=");
    if (kind == 1 || kind == 2) ++taps[100000 + FieldOf(out, at, "index=")];
  }
  int twice = 0;
  for (const auto& [note, times] : taps) twice += times > 1;
  return twice;
}

// One and a half busy loops a core (one in the sanitized runs), beside
// the games at nice `kGameNice`.
class HeavyLoad {
 public:
  HeavyLoad() : loop_((lbtest::BusyLoop::Cores() * kLoopsPerTwoCores + 1) / 2) {}

 private:
  lbtest::BusyLoop loop_;
};

struct StalledRun {
  bool papa = false;
  std::unique_ptr<lbtest::GameProcess> game;
  std::thread staller;
  std::vector<size_t> stoppedAt;  // the log's length as each stop began
};

// One run: its play ("2:4:2", "papa:2:3"), its options, the script after
// the play's start (a key-mode play's must end on its result), the log line
// its time stalls count from (the play's first judgement when empty) and
// its stalls.
struct PlayPlan {
  std::string play;
  std::vector<std::string> args;
  std::string playScript;
  std::string trigger;
  std::vector<Stall> stalls;
  // The sound device: the wave writer plays in real time, and the play
  // clocks follow it; on the null device the frames keep the clocks.
  std::string device = "wave";
};

// `kPlays` runs of each play ("2:4:2", "papa:2:3"), all at once beside the
// load, each at nice `kGameNice` with its own sound device that plays in real time
// and its own login, each stopped as `stalls` say from the first log line
// that holds `trigger` (the play's first judgement when empty). A key-mode
// play runs `keyScript` after its start; every play quits on its result.
class StalledRuns {
 public:
  StalledRuns(const std::vector<std::string>& plays, const std::vector<std::string>& args, const std::string& keyScript,
              const std::string& trigger, const std::vector<Stall>& stalls)
      : StalledRuns(Plans(plays, args, keyScript, trigger, stalls)) {}
  explicit StalledRuns(const std::vector<PlayPlan>& plans) {
    ScopedNice nice(kGameNice);
    for (const PlayPlan& plan : plans) {
      lbtest::ScopedEnv device("ALSOFT_DRIVERS", plan.device);
      auto run = std::make_unique<StalledRun>();
      run->papa = plan.play.rfind("papa:", 0) == 0;
      const std::string n = std::to_string(runs.size());
      const std::string script = dir_.Write(
          "play" + n + ".script",
          std::string(kSkipTutorial) +
              (run->papa ? "wait-stage 33 300000\npress btnStart 60000\n" + plan.playScript +
                               "press btnOpenEx 300000\nwait-stage 37 60000\n"
                         : "wait-stage 2 300000\npress btnStart 60000\n" + plan.playScript) +
              "wait 1000\nquit\n");
      const std::string conf =
          dir_.Write("alsoft" + n + ".conf", "[wave]\nfile = " + dir_.path() + "/played" + n + ".wav\n");
      lbtest::ScopedEnv config("ALSOFT_CONF", conf);
      std::vector<std::string> mine = {"--dev-login", "stalled-" + n, "--dev-play", plan.play, "--script", script,
                                       lbtest::kRealClock};
      mine.insert(mine.end(), plan.args.begin(), plan.args.end());
      run->game =
          std::make_unique<lbtest::GameProcess>(mine, server.GamePort(), server.NotifyPort(), server.HttpPort());
      runs.push_back(std::move(run));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
      const PlayPlan& plan = plans[i];
      const std::string first = !plan.trigger.empty() ? plan.trigger : runs[i]->papa ? "papa judge " : "judge ordinal=";
      runs[i]->staller = std::thread(StallGame, runs[i]->game.get(), first, plan.stalls, &runs[i]->stoppedAt);
    }
  }
  ~StalledRuns() {
    for (auto& run : runs)
      if (run->staller.joinable()) run->staller.join();
  }

  // The game's log once it ended (its script quit); empty, with the
  // failure said, when it did not.
  std::string Ended(StalledRun& run) {
    const bool ended = run.game->WaitFor("ULDelegate::applicationWillTerminate", 570000);
    run.staller.join();
    EXPECT_TRUE(ended) << run.game->Output() << server.Output();
    if (!ended) return "";
    EXPECT_EQ(run.game->Stop(), 0) << run.game->Output();
    return run.game->Output();
  }

  lbtest::LocalServerProcess server;
  std::vector<std::unique_ptr<StalledRun>> runs;

 private:
  // `kPlays` runs of each play, alike; the key-mode ones run `keyScript`.
  static std::vector<PlayPlan> Plans(const std::vector<std::string>& plays, const std::vector<std::string>& args,
                                    const std::string& keyScript, const std::string& trigger,
                                    const std::vector<Stall>& stalls) {
    std::vector<PlayPlan> plans;
    for (const std::string& play : plays) {
      const bool papa = play.rfind("papa:", 0) == 0;
      for (int i = 0; i < kPlays; ++i) plans.push_back({play, args, papa ? "" : keyScript, trigger, stalls});
    }
    return plans;
  }

  lbtest::TempDir dir_;
};

// Night Lanes four-lane hard and PaPa hard (holds and hold slides among
// their notes), autoplayed, each stopped 1.6 s five times and then 3 s.
TEST(StalledPlay, AutoplayScoresTheMaximumThroughEveryStall) {
  HeavyLoad load;
  StalledRuns stalled({"2:4:2", "papa:2:3"}, {"--dev-autoplay"}, "wait-stage 6 300000\n", "", kStalls);
  ASSERT_TRUE(stalled.server.Ready()) << stalled.server.Output();
  for (auto& run : stalled.runs) {
    SCOPED_TRACE(run->papa ? "PaPa" : "key mode");
    const std::string out = stalled.Ended(*run);
    if (out.empty()) continue;
    lbtest::PlayResultLine result;
    ASSERT_TRUE(lbtest::ReadPlayResultLine(out, &result)) << out;
    ASSERT_GT(result.points, 0) << out;
    EXPECT_EQ(result.Judged(), result.points) << "grades " << result.Grades();
    EXPECT_EQ(result.score, result.maxScore) << "grades " << result.Grades() << "\n" << lbtest::NotBestJudgements(out);
    EXPECT_EQ(JudgedTwice(out), 0) << "taps and slides judged more than once";
    EXPECT_EQ(out.find("the life ran out"), std::string::npos) << out;
  }
}

// Night Lanes four-lane easy played by a player's key: D held over the hold
// of lane 0 (4800 ms, 700 ms long, a tick every 100 ms) and the game
// stopped 1.6 s as its first tick is judged. Every tick counts as held,
// and nothing else is hit.
TEST(StalledPlay, AKeyHeldThroughAStallHoldsItsNote) {
  HeavyLoad load;
  StalledRuns stalled({"2:4:0"}, {}, "key D down 4800\nkey D up 5550\n",
                      "judge ordinal=-1 kind=2 grade=0 ", {{0, 1600}});
  ASSERT_TRUE(stalled.server.Ready()) << stalled.server.Output();
  for (auto& run : stalled.runs) {
    const std::string out = stalled.Ended(*run);
    if (out.empty()) continue;
    size_t held = 0;
    for (size_t at = out.find("judge ordinal=-1 kind=2 grade=0 "); at != std::string::npos;
         at = out.find("judge ordinal=-1 kind=2 grade=0 ", at + 1))
      ++held;
    EXPECT_EQ(held, 8u) << "the hold's eight ticks, held through the stall\n" << out;
  }
}

}  // namespace

// [SECTION] a player's plays

// The key-mode keys of Night Lanes four-lane easy as a player presses them
// (lbtest::StrokesOf), but for the hold at 4800 let go at 5100 and the last
// two taps (50250, 50625) never touched.
std::string NightLanesKeys() {
  chartpack::Chart chart;
  std::string error;
  const std::string path = std::string(LANEBEAT_SOURCE_DIR) + "/assets/charts/night_lanes/night_lanes_4k_ez.chart";
  EXPECT_TRUE(chartpack::ParseChartText(lbtest::ReadFile(path), chart, error)) << path << ": " << error;
  const std::vector<lbtest::Stroke> strokes = lbtest::StrokesOf(chart, error);
  EXPECT_FALSE(strokes.empty()) << error;
  static constexpr const char* kKeys[] = {"D", "F", "J", "K"};
  std::string script;
  for (lbtest::Stroke k : strokes) {
    if (k.at >= 50250) continue;
    if (k.lane == 0 && !k.down && k.at == 4800 + 700 + 34) k.at = 5100;
    script += std::string("key ") + kKeys[k.lane] + (k.down ? " down " : " up ") + std::to_string(k.at) + "\n";
  }
  return script + "wait-stage 6 300000\n";
}

// Night Lanes easy in PaPa, as the game serves it.
chartpack::PaPaChart NightLanesPaPa() {
  chartpack::PaPaChart chart;
  std::string error;
  const std::string path = std::string(LANEBEAT_SOURCE_DIR) + "/assets/charts/night_lanes/night_lanes_Papa_Easy.papa";
  EXPECT_TRUE(chartpack::ParsePaPaText(lbtest::ReadFile(path), chart, error)) << path << ": " << error;
  return chart;
}

// The index of the PaPa note at `tick`, or -1.
int PaPaIndexAt(const chartpack::PaPaChart& chart, int32_t tick) {
  for (const chartpack::PaPaNote& n : chart.notes)
    if (n.tick == tick) return n.idx;
  return -1;
}

// The same player in PaPa: Night Lanes easy touched note by note where the
// scene shows each (`touch-note`): taps down at their tick and up 30 ms
// later, slides swiped their way 35 ms after the grab, holds whose head
// stays pressed on it to 30 ms past their end; but the hold at 12800 let go
// at 13000, the holds whose head moves never touched, nor the last two
// notes (46500, 48000).
std::string NightLanesTouches(const chartpack::PaPaChart& chart) {
  struct Touch {
    int32_t at;
    int idx;
    const char* phase;
  };
  std::vector<Touch> touches;
  for (const chartpack::PaPaNote& n : chart.notes) {
    if (n.tick >= 46500 || n.type == "CNoteLongSlide" || (n.type == "CNoteLong" && n.headFollow)) continue;
    touches.push_back({n.tick, n.idx, "down"});
    if (n.type == "CNoteSlide") {
      touches.push_back({n.tick + 35, n.idx, "move"});
      touches.push_back({n.tick + 60, n.idx, "up"});
    } else if (n.type == "CNoteLong") {
      touches.push_back({n.tick == 12800 ? 13000 : n.endTick + 30, n.idx, "up"});
    } else {
      touches.push_back({n.tick + 30, n.idx, "up"});
    }
  }
  std::stable_sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) { return a.at < b.at; });
  std::string script;
  for (const Touch& t : touches)
    script += "touch-note " + std::to_string(t.idx) + " " + t.phase + " " + std::to_string(t.at) + "\n";
  return script;
}

// Whether the script's `line` (a key or a touch at its song time) was made
// only after the game's stop `stall` ended, while the line that set the
// stop off came before it: the input fell in the stop, and was heard after
// it.
bool MadeInStop(const StalledRun& run, const std::string& out, size_t stall, const std::string& line) {
  if (stall >= run.stoppedAt.size()) return false;
  const size_t at = out.find(line);
  return at != std::string::npos && at >= run.stoppedAt[stall];
}

// Night Lanes four-lane easy by keys and PaPa easy by touches, each played
// once smoothly and once stopped: key mode at a hold (let go inside the
// stall), at four slides and chains taken before their stall and moved
// inside it, and 6 s over the song's end; PaPa at a hold let go inside the
// stall, at two slides and 11 s over the end. Every stopped play ends with
// the result of its smooth one, judging no note twice.
TEST(StalledPlay, APlayersTouchesInsideStallsJudgeAsWithoutThem) {
  const chartpack::PaPaChart papa = NightLanesPaPa();
  const std::string keys = NightLanesKeys(), touches = NightLanesTouches(papa);
  ASSERT_FALSE(keys.empty());
  ASSERT_FALSE(touches.empty());
  const int hold = PaPaIndexAt(papa, 12800), slide = PaPaIndexAt(papa, 19200), last = PaPaIndexAt(papa, 45000);
  ASSERT_TRUE(hold >= 0 && slide >= 0 && last >= 0);
  const auto touchNote = [](int idx, const char* what) {
    return "touch-note " + std::to_string(idx) + " " + what;
  };
  const std::vector<std::string> keyed;
  const std::vector<Stall> keyStalls = {{0, 1600, "key D down at song 4800"},   // the hold let go at 5100
                                        {0, 1200, "key D down at song 7900"},   // the slide moved at 8000
                                        {0, 400, "key K down at song 8700"},    // the slide moved at 8800
                                        {0, 1700, "key D down at song 11200"},  // two chains moved inside
                                        {0, 800, "key F down at song 15500"},   // a chain that opens with a slide
                                        {0, 6000, "key F up at song 49925"}};   // the end, two taps unplayed
  const std::vector<Stall> papaStalls = {{0, 1600, touchNote(hold, "down at song 12800")},  // let go at 13000
                                         {0, 1200, touchNote(slide, "down at song 19200")},  // swiped at 19235
                                         {0, 11000, touchNote(last, "up at song 45030")}};   // the end
  // On the null device the frames keep the play clocks, so a stop is one
  // long frame; the music's own catching up after a stop is the clock's
  // subject (LoadedPlay, the autoplay above), not this one's.
  StalledRuns stalled({{"2:4:0", keyed, keys, "", {}, "null"},
                       {"2:4:0", keyed, keys, "", keyStalls, "null"},
                       {"papa:2:1", keyed, touches, "", {}, "null"},
                       {"papa:2:1", keyed, touches, "", papaStalls, "null"}});
  ASSERT_TRUE(stalled.server.Ready()) << stalled.server.Output();
  std::string outs[4];
  lbtest::PlayResultLine results[4];
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(std::string(i < 2 ? "key mode" : "PaPa") + (i % 2 ? ", stopped" : ", smooth"));
    outs[i] = stalled.Ended(*stalled.runs[static_cast<size_t>(i)]);
    ASSERT_TRUE(lbtest::ReadPlayResultLine(outs[i], &results[i])) << outs[i];
    std::printf("%s: %s\n", i < 2 ? "key mode" : "PaPa", outs[i].substr(outs[i].find("PlayResult"), 80).c_str());
    EXPECT_EQ(JudgedTwice(outs[i]), 0) << "taps and slides judged more than once";
    // Judged, not left: the hold let go early, the last notes unplayed.
    EXPECT_GT(results[i].Judged(), results[i].points * 3 / 4);
  }
  for (int i : {1, 3}) {
    SCOPED_TRACE(i == 1 ? "key mode" : "PaPa");
    EXPECT_EQ(results[i].Grades(), results[i - 1].Grades()) << "every judgement as without the stalls";
    EXPECT_EQ(results[i].score, results[i - 1].score);
  }
  // Where the stops fell: the inputs they were for made in them, however a
  // loaded machine placed each.
  const StalledRun& keyRun = *stalled.runs[1];
  const StalledRun& papaRun = *stalled.runs[3];
  EXPECT_TRUE(MadeInStop(keyRun, outs[1], 0, "key D up at song 5100")) << "the hold let go in a stop";
  EXPECT_TRUE(MadeInStop(keyRun, outs[1], 5, "PlayResult score=")) << "the song's end in the last stop";
  EXPECT_TRUE(MadeInStop(papaRun, outs[3], 0, touchNote(hold, "up at song 13000"))) << "the PaPa hold let go in a stop";
  EXPECT_TRUE(MadeInStop(papaRun, outs[3], 2, "PlayResult score=")) << "the PaPa song's end in the last stop";
  int moved = 0;
  const std::pair<size_t, const char*> moves[] = {{1, "key J down at song 8000"}, {2, "key F down at song 8800"},
                                                  {3, "key F down at song 11400"}, {4, "key J down at song 15600"}};
  for (const auto& [stall, line] : moves) moved += MadeInStop(keyRun, outs[1], stall, line);
  moved += MadeInStop(papaRun, outs[3], 1, touchNote(slide, "move at song 19235"));
  EXPECT_GE(moved, kMovesInStops) << "slides and chains taken before a stop were moved in it";
  std::printf("%d of 5 slide moves made in their stop\n", moved);
}
