// The autoplay scores a chart's maximum on a loaded machine: PaPa song 1's
// easy and hard charts, and First Light's four-lane easy and six-lane hard
// charts, three plays of each, all twelve at once: with every fourth frame
// 300 ms long, and under a busy loop on every core the tests may use.
// These are correctness tests, not speed tests:
// whatever the frames, every touch is judged at its own moment, and the
// play clocks follow the music as the sound device plays it (OpenAL Soft's
// wave writer, which plays in real time into a file; the null output plays
// to no one, and the game keeps the frames' time there).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/busy_loop.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/play_result_line.h"
#include "support/road_text.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

constexpr int kPlays = 3;

enum class Load { kLongFrames, kBusyLoop };

// `kPlays` autoplays of each chart in `plays` ("papa:1:1", "1:6:2"), all at
// once on the real clock, each on a wave-writer device of its own; each
// scores its chart's maximum. The charts share one run so the machine is
// taken for a song's length once, not once a chart.
void EveryPlayScoresTheMaximum(const std::vector<std::string>& plays, Load load) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  std::unique_ptr<lbtest::BusyLoop> busy;
  if (load == Load::kBusyLoop) busy = std::make_unique<lbtest::BusyLoop>();
  lbtest::ScopedEnv device("ALSOFT_DRIVERS", "wave");
  struct Started {
    std::string play;
    std::unique_ptr<lbtest::GameProcess> game;
  };
  std::vector<Started> games;
  for (const std::string& play : plays) {
    const bool papa = play.rfind("papa:", 0) == 0;
    const std::string script = dir.Write(
        "play" + std::to_string(games.size()) + ".script",
        std::string(lbtest::kSkipTutorial) +
            (papa ? "wait-stage 33 150000\npress btnStart 20000\npress btnOpenEx 150000\n"
                    "wait-stage 37 10000\n"
                  : "wait-stage 2 150000\npress btnStart 20000\nwait-stage 6 150000\n") +
            "wait 1000\nquit\n");
    std::vector<std::string> args = {"--dev-play", play, "--dev-autoplay", "--script", script, lbtest::kRealClock};
    if (load == Load::kLongFrames) args.insert(args.end(), {"--dev-slow-frames", "4:300"});
    for (int i = 0; i < kPlays; ++i) {
      const std::string n = std::to_string(games.size());
      const std::string conf =
          dir.Write("alsoft" + n + ".conf", "[wave]\nfile = " + dir.path() + "/played" + n + ".wav\n");
      lbtest::ScopedEnv config("ALSOFT_CONF", conf);
      std::vector<std::string> mine = {"--dev-login", "loaded-" + n};
      mine.insert(mine.end(), args.begin(), args.end());
      games.push_back({play, std::make_unique<lbtest::GameProcess>(mine, server.GamePort(), server.NotifyPort(),
                                                                   server.HttpPort())});
    }
  }
  for (Started& started : games) {
    SCOPED_TRACE("play " + started.play);
    lbtest::GameProcess& game = *started.game;
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 400000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    const std::string out = game.Output();
    lbtest::PlayResultLine result;
    ASSERT_TRUE(lbtest::ReadPlayResultLine(out, &result)) << out;
    EXPECT_GT(result.maxScore, 0);
    EXPECT_EQ(result.score, result.maxScore) << "grades " << result.Grades() << "\n" << lbtest::NotBestJudgements(out);
    // The device played to someone: the clocks followed it.
    EXPECT_EQ(out.find("the play clocks keep the frames' time"), std::string::npos) << out;
  }
}

// PaPa song 1 easy and hard, First Light four-lane easy and six-lane hard.
const std::vector<std::string> kCharts = {"papa:1:1", "papa:1:3", "1:4:0", "1:6:2"};

TEST(LoadedPlay, EveryChartOnLongFrames) { EveryPlayScoresTheMaximum(kCharts, Load::kLongFrames); }
TEST(LoadedPlay, EveryChartUnderABusyLoop) { EveryPlayScoresTheMaximum(kCharts, Load::kBusyLoop); }

}  // namespace
