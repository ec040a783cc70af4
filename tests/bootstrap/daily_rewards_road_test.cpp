// The daily rewards in the real game against the real local server, walked
// by a script as a new player: the login answer's login-reward day, the
// main page's daily-activity button to the daily-task popup (which fetches
// the tasks and stars), its star-mall button to the star mall stage.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

std::string ScreenPath(const std::string& name) { return std::string(LANEBEAT_BINARY_DIR) + "/screens/" + name; }

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

TEST(DailyRewardsRoad, TheDailyTasksAndTheStarMall) {
  lbtest::TempDir dir;
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const auto shots = {"road_star_daily.png", "road_star_mall.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = dir.Write(
      "daily.script", "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
                      "press BtnDailyActivity 20000\nwait-shown ButtonStarMall 10000\nwait 1500\nscreenshot " +
                          ScreenPath("road_star_daily.png") +
                          "\npress ButtonStarMall\nwait-stage 67 5000\nwait 1500\nscreenshot " +
                          ScreenPath("road_star_mall.png") + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "star-gatherer", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_TRUE(Has(dump, "localserver: login reward day 1 unclaimed, star mall period 1")) << dump;
  for (const char* sub : {"game received MsgID_FetchStarDaily_Request", "sent MsgID_FetchStarDaily_Response",
                          "game received MsgID_FetchStarInfo_Request", "sent MsgID_FetchStarInfo_Response"})
    EXPECT_TRUE(Has(dump, sub)) << sub << "\n" << dump;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 25 -> 67")) << out;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace
