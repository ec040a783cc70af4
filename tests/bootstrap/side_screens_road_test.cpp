// The side screens no road of the game leads to yet, walked in the real
// game against the real local server through the development options: the
// versus rank ladder and the test popup by `--dev-stage`, and a song pack's
// trial by `--dev-play ... --dev-trial` up to its game over and the shop.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;

// Runs the game with `args` on a fresh data folder against the server and
// checks it ends well and passed every stage change of `steps`.
void Walk(lbtest::LocalServerProcess& server, const std::vector<std::string>& args,
          std::initializer_list<const char*> steps, const char* shot) {
  std::remove(ScreenPath(shot).c_str());
  lbtest::GameProcess game(args, server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  for (const char* step : steps) EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

TEST(SideScreensRoad, TheRankLadderAndTheTestPopupByDevStage) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string skip = "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\n";
  Walk(server,
       {"--dev-login", "ladder-walker", "--dev-stage", "49", "--script",
        scripts.Write("ladder.script", skip + "wait-stage 49 10000\nwait 1500\nscreenshot " +
                                           ScreenPath("pvp_rank_level.png") +
                                           "\npress btnBack 5000\nwait-stage 25 10000\nquit\n")},
       {"Game::ChangeStage 25 -> 49", "Game::ChangeStage 49 -> 25"}, "pvp_rank_level.png");
  Walk(server,
       {"--dev-login", "popup-walker", "--dev-stage", "42", "--script",
        scripts.Write("popup.script", skip + "wait-stage 42 10000\nwait 1000\nscreenshot " +
                                          ScreenPath("test_popup.png") +
                                          "\npress btnItem 5000\nwait-stage 25 10000\nquit\n")},
       {"Game::ChangeStage 25 -> 42", "Game::ChangeStage 42 -> 25"}, "test_popup.png");
}

// Without a login the trial plays as the novice play would, but in the
// trial mode: 30 s of it, then the trial game over with the pack's title
// picture the server holds, and its button to the shop.
TEST(SideScreensRoad, ATrialPlayEndsOnItsGameOverAndLeadsToTheShop) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  Walk(server,
       {"--dev-play", "1:4:0", "--dev-trial", "1", "--dev-autoplay", "--dev-frame-step", "17", "--device", "1", "--script",
        scripts.Write("trial.script", "wait-stage 2 120000\nwait-stage 30 120000\nwait 1500\nscreenshot " +
                                          ScreenPath("trial_game_over.png") +
                                          "\npress btnGotoShop 5000\nwait-stage 10 10000\nquit\n")},
       {"play mode 4", "Game::ChangeStage 1 -> 2", "Game::ChangeStage 2 -> 30", "Game::ChangeStage 30 -> 10"},
       "trial_game_over.png");
}

TEST(SideScreensRoad, BadStageAndTrialOptionsEndWithStatusTwo) {
  lbtest::TempDir data;
  const std::string folders = std::string(" --bundle-dir ") + LANEBEAT_BUNDLE_DIR + " --data-dir " + data.path();
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"--frames 50 --dev-stage 31", "--dev-stage: no stage has the id 31"},
      {"--frames 50 --dev-stage 68", "--dev-stage: no stage has the id 68"},
      {"--frames 1 --dev-stage x", "--dev-stage wants a stage id"},
      {"--frames 1 --dev-stage -4", "--dev-stage wants a stage id"},
      {"--frames 1 --dev-trial 1", "--dev-trial needs a key-mode --dev-play"},
      {"--frames 1 --dev-trial 0 --dev-play 1:4:0", "--dev-trial wants a song pack id"},
      {"--frames 1 --dev-login a --dev-trial 1 --dev-play papa:1:1", "--dev-trial needs a key-mode --dev-play"},
  };
  for (const auto& c : cases) {
    const lbtest::CommandOutcome run = lbtest::RunLanebeat(std::string("--headless ") + c.args + folders);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 2) << c.args << "\n" << run.out;
    EXPECT_TRUE(Has(run.out, c.says)) << c.args << "\n" << run.out;
  }
}

}  // namespace
