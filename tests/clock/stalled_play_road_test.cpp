// Plays that the machine stops: the real game on its real clock, at nice 15
// beside a busy loop on one and a half times the cores, stopped (SIGSTOP)
// for 1.6 s five times and then for 3 s once, and continued. However long
// the game stood, every note is judged once at its own moment: the play
// ends with a result, counts exactly the chart's judge points, judges no
// note twice and, autoplayed, scores the maximum. A player's key held
// through a stall holds its note.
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

// Sets an environment variable for the games started while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = std::make_unique<std::string>(was);
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (was_) ::setenv(name_, was_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::unique_ptr<std::string> was_;
};

// The calling thread at `nice` while it lives: the processes it starts
// inherit it, the threads already running keep their own.
class ScopedNice {
 public:
  explicit ScopedNice(int nice) : was_(getpriority(PRIO_PROCESS, 0)) { setpriority(PRIO_PROCESS, 0, nice); }
  ~ScopedNice() { setpriority(PRIO_PROCESS, 0, was_); }

 private:
  int was_;
};

// Stops the game as `stalls` say, counted from its first judgement; gives
// up when the game ends first.
void StallGame(lbtest::GameProcess* game, const std::string& firstJudgement, std::vector<Stall> stalls) {
  using Clock = std::chrono::steady_clock;
  while (game->Output().find(firstJudgement) == std::string::npos) {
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

struct StalledRun {
  std::string play;
  std::unique_ptr<lbtest::GameProcess> game;
  std::thread staller;
};

// `kPlays` runs of each play, all at once, each with its own sound device
// that plays in real time and its own login; `scriptFor` gives a play's
// script after the tutorial is skipped.
std::vector<std::unique_ptr<StalledRun>> StartStalledRuns(const std::vector<std::string>& plays, lbtest::LocalServerProcess& server,
                                                   lbtest::TempDir& dir, const std::vector<std::string>& extraArgs,
                                                   const std::string& scriptTail) {
  ScopedEnv device("ALSOFT_DRIVERS", "wave");
  ScopedNice nice(15);
  std::vector<std::unique_ptr<StalledRun>> runs;
  for (const std::string& play : plays) {
    const bool papa = play.rfind("papa:", 0) == 0;
    for (int i = 0; i < kPlays; ++i) {
      const std::string n = std::to_string(runs.size());
      const std::string script = dir.Write(
          "play" + n + ".script",
          std::string(kSkipTutorial) +
              (papa ? "wait-stage 33 300000\npress btnStart 60000\npress btnOpenEx 300000\nwait-stage 37 60000\n"
                    : "wait-stage 2 300000\npress btnStart 60000\n" + scriptTail + "wait-stage 6 300000\n") +
              "wait 1000\nquit\n");
      const std::string conf =
          dir.Write("alsoft" + n + ".conf", "[wave]\nfile = " + dir.path() + "/played" + n + ".wav\n");
      ScopedEnv config("ALSOFT_CONF", conf);
      std::vector<std::string> args = {"--dev-login", "stalled-" + n, "--dev-play", play, "--script", script,
                                       lbtest::kRealClock};
      args.insert(args.end(), extraArgs.begin(), extraArgs.end());
      auto run = std::make_unique<StalledRun>();
      run->play = play;
      run->game = std::make_unique<lbtest::GameProcess>(args, server.GamePort(), server.NotifyPort(), server.HttpPort());
      runs.push_back(std::move(run));
    }
  }
  for (auto& run : runs) {
    const bool papa = run->play.rfind("papa:", 0) == 0;
    run->staller = std::thread(StallGame, run->game.get(), papa ? "papa judge " : "judge ordinal=", kStalls);
  }
  return runs;
}

// One and a half busy loops a core, beside the games at nice 15.
class HeavyLoad {
 public:
  HeavyLoad() : loop_((lbtest::BusyLoop::Cores() * 3 + 1) / 2) {}

 private:
  lbtest::BusyLoop loop_;
};

TEST(StalledPlay, AutoplayScoresTheMaximumThroughEveryStall) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  HeavyLoad load;
  std::vector<std::unique_ptr<StalledRun>> runs =
      StartStalledRuns({"2:4:2", "papa:2:3"}, server, dir, {"--dev-autoplay"}, "");
  for (auto& run : runs) {
    SCOPED_TRACE("play " + run->play);
    lbtest::GameProcess& game = *run->game;
    const bool ended = game.WaitFor("ULDelegate::applicationWillTerminate", 570000);
    run->staller.join();
    ASSERT_TRUE(ended) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    const std::string out = game.Output();
    lbtest::PlayResultLine result;
    ASSERT_TRUE(lbtest::ReadPlayResultLine(out, &result)) << out;
    ASSERT_GT(result.points, 0) << out;
    EXPECT_EQ(result.Judged(), result.points) << "grades " << result.Grades();
    EXPECT_EQ(result.score, result.maxScore) << "grades " << result.Grades();
    EXPECT_EQ(JudgedTwice(out), 0) << "taps and slides judged more than once";
    EXPECT_EQ(out.find("the life ran out"), std::string::npos) << out;
  }
}

}  // namespace
