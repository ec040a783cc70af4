// The weekly ranks in the real game against the real local server, walked
// by a script as a player on platform 1: last week's rank waiting on the
// main page, the map's ranking button to the friends' floor rank and its
// tab of everyone, and the short floors' weekly summary, shown once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;

TEST(WeekRanksRoad, LastWeeksPopupTheFriendsFloorRankAndTheWeeklySummary) {
  lbtest::TempDir dir;
  const std::string afterLogin = dir.Write("after-login.txt", "last-week\n");
  lbtest::LocalServerProcess server({"--dump", "--after-login", afterLogin});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const auto shots = {"road_last_week_rank.png", "road_friend_floor_rank.png", "road_friend_floor_rank_all.png",
                      "road_week_rank_sum.png", "road_week_rank_sum_box.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = dir.Write(
      "week.script", "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\n"
                     "wait-shown ButtonOK 20000\nwait 1500\nscreenshot " +
                         ScreenPath("road_last_week_rank.png") +
                         "\npress ButtonOK\nwait 500\n"
                         "press BtnMap 20000\nwait-stage 56 5000\nwait 1500\npress BtnShowRanking 5000\n"
                         "wait-stage 55 5000\nwait 2500\nscreenshot " +
                         ScreenPath("road_friend_floor_rank.png") + "\npress btnGlobalRank\nwait 2500\nscreenshot " +
                         ScreenPath("road_friend_floor_rank_all.png") +
                         "\npress Button4\nwait-stage 56 5000\nwait 1000\npress btnHome 5000\nwait-stage 25 5000\n"
                         "wait 1500\npress BtnMore 20000\nwait-stage 4 5000\nwait 1000\npress PanelMode4 5000\n"
                         "wait-stage 32 5000\nwait-shown btnOnceMore 10000\nwait 1500\nscreenshot " +
                         ScreenPath("road_week_rank_sum.png") + "\npress btnOnceMore\nwait 800\nscreenshot " +
                         ScreenPath("road_week_rank_sum_box.png") + "\npress btnConfirm 5000\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "week-climber", "--dev-platform", "1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 56 -> 55", "Game::ChangeStage 55 -> 56", "Game::ChangeStage 4 -> 32"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_TRUE(Has(dump, "localserver: last week's rank 7 sent with 3 rewards and 25 players")) << dump;
  // The popup's icons: the type map's and the item table's.
  for (const char* icon : {"/res/icon/ranking/4001.png", "/res/icon/item/7.png", "/res/icon/ranking/4005.png"})
    EXPECT_TRUE(Has(dump, std::string("http GET ") + icon + " 20")) << icon << "\n" << dump;
  // The friends' tab, then everyone's, each from the first entry.
  EXPECT_TRUE(Has(dump, "kind 18\n    floor 0\n    first 0\n    count 25\n")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: floor ranking from 0: 25 of 130 players, own rank 0")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: short floor ranks kind 13 from 0")) << dump;
  // The week shown is remembered with the player's open id.
  const std::string config = lbtest::ReadFile(game.DataDir() + "/Documents/publicconfig.xml");
  EXPECT_TRUE(Has(config, "weekranksumtime")) << config;
  EXPECT_TRUE(Has(config, "week-climber")) << config;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace
