// Plays that the machine stops: the real game on its real clock, at nice 15
// beside a busy loop on one and a half times the cores, stopped (SIGSTOP)
// and continued. However long the game stood, every note is judged once at
// its own moment: an autoplayed play stopped 1.6 s five times and then 3 s
// ends with a result, counts exactly the chart's judge points, judges no
// note twice and scores the maximum; a player's key held through a stall
// holds its note. Three runs of each play, all at once.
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
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/play_result_line.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kSkipTutorial = "wait-stage 11 150000\npress btnSkip 60000\n";
constexpr int kPlays = 3;

struct Stall {
  int afterMs;  // after the play's first judgement, by the wall clock
  int forMs;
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
// holds `first`; gives up when the game ends first.
void StallGame(lbtest::GameProcess* game, const std::string& first, std::vector<Stall> stalls) {
  using Clock = std::chrono::steady_clock;
  while (game->Output().find(first) == std::string::npos) {
    if (!game->Running()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const Clock::time_point start = Clock::now();
  for (const Stall& s : stalls) {
    std::this_thread::sleep_until(start + std::chrono::milliseconds(s.afterMs));
    const pid_t pid = game->Pid();
    if (pid <= 0 || ::kill(pid, SIGSTOP) != 0) return;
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

// One and a half busy loops a core, beside the games at nice 15.
class HeavyLoad {
 public:
  HeavyLoad() : loop_((lbtest::BusyLoop::Cores() * 3 + 1) / 2) {}

 private:
  lbtest::BusyLoop loop_;
};

struct StalledRun {
  bool papa = false;
  std::unique_ptr<lbtest::GameProcess> game;
  std::thread staller;
};

// `kPlays` runs of each play ("2:4:2", "papa:2:3"), all at once beside the
// load, each at nice 15 with its own sound device that plays in real time
// and its own login, each stopped as `stalls` say from the first log line
// that holds `trigger` (the play's first judgement when empty). A key-mode
// play runs `keyScript` after its start; every play quits on its result.
class StalledRuns {
 public:
  StalledRuns(const std::vector<std::string>& plays, const std::vector<std::string>& args, const std::string& keyScript,
              const std::string& trigger, const std::vector<Stall>& stalls) {
    lbtest::ScopedEnv device("ALSOFT_DRIVERS", "wave");
    ScopedNice nice(15);
    for (const std::string& play : plays) {
      for (int i = 0; i < kPlays; ++i) {
        auto run = std::make_unique<StalledRun>();
        run->papa = play.rfind("papa:", 0) == 0;
        const std::string n = std::to_string(runs.size());
        const std::string script = dir_.Write(
            "play" + n + ".script",
            std::string(kSkipTutorial) +
                (run->papa ? "wait-stage 33 300000\npress btnStart 60000\npress btnOpenEx 300000\nwait-stage 37 60000\n"
                           : "wait-stage 2 300000\npress btnStart 60000\n" + keyScript) +
                "wait 1000\nquit\n");
        const std::string conf =
            dir_.Write("alsoft" + n + ".conf", "[wave]\nfile = " + dir_.path() + "/played" + n + ".wav\n");
        lbtest::ScopedEnv config("ALSOFT_CONF", conf);
        std::vector<std::string> mine = {"--dev-login", "stalled-" + n, "--dev-play", play, "--script", script,
                                         lbtest::kRealClock};
        mine.insert(mine.end(), args.begin(), args.end());
        run->game =
            std::make_unique<lbtest::GameProcess>(mine, server.GamePort(), server.NotifyPort(), server.HttpPort());
        runs.push_back(std::move(run));
      }
    }
    for (auto& run : runs) {
      const std::string first = !trigger.empty() ? trigger : run->papa ? "papa judge " : "judge ordinal=";
      run->staller = std::thread(StallGame, run->game.get(), first, stalls);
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
