// Survival in the real game against the real local server, walked by a
// script as a player on platform 2 (guests get no ranking): the main
// page's activity panel opens the survival start with the friends'
// ranking, the start plays the activity's song with the autoplay,
// and the run's end reports its seconds and shows the result: a new
// player's run passes the friends with fewer seconds, so the rank change
// comes first; its continue returns to the result, from which the return
// button leads back to the start.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::Received;
using lbtest::ScreenPath;

TEST(SurviveRoad, FromTheActivityButtonThroughARunToItsResult) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"survive_begin.png", "survive_rank_up.png", "survive_end.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "survive.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press ButtonActivity 20000\nwait 800\npress ButtonSurvive 5000\nwait-stage 52 10000\nwait 2500\nscreenshot " +
          ScreenPath("survive_begin.png") +
          "\npress BtnStart 5000\nwait-stage 1 15000\nwait-stage 2 60000\npress btnStart 20000\n"
          "wait-stage 53 150000\nwait-stage 28 20000\nwait 2500\nscreenshot " +
          ScreenPath("survive_rank_up.png") + "\npress btnClose 5000\nwait-stage 53 10000\nwait 2000\nscreenshot " +
          ScreenPath("survive_end.png") + "\npress btnReturn 5000\nwait-stage 52 10000\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "survive-walker", "--dev-platform", "2", "--dev-autoplay", "--dev-frame-step", "17",
                            "--device", "1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 25 -> 52", "Game::ChangeStage 52 -> 1", "Game::ChangeStage 2 -> 53",
                           "Game::ChangeStage 53 -> 28", "Game::ChangeStage 28 -> 53", "Game::ChangeStage 53 -> 52"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_TRUE(Has(Received(dump, "subId 452\n"), "activityId 7")) << dump;
  const std::string result = Received(dump, "subId 454\n");
  EXPECT_TRUE(Has(result, "activityId 7")) << dump;
  EXPECT_TRUE(Has(result, "songId 1")) << result;
  EXPECT_TRUE(Has(dump, "localserver: survival ranking of activity 7: rows 0 to 25 of 31, own place 0, best 0 s")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: survival result of activity 7, song 1, code 1")) << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace
