// The short floors of the real game against the real local server, walked
// by a script: the main page's play button, the mode selection's short
// floor panel, the list with its title pictures over HTTP, the friend
// ranks (a player who is not a guest), and a floor entered through the
// floor start, which asks the server for that floor's node.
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

TEST(ShortFloorRoad, TheListItsRanksAndAFloorEntered) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"short_floor.png", "short_floor_ranks.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "short.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnMore 20000\nwait-stage 4 5000\nwait 1000\npress PanelMode4 5000\nwait-stage 32 5000\n"
      // The week's summary comes first, over the list.
      "wait-shown btnOnceMore 10000\npress btnOnceMore\nwait 500\npress btnConfirm 5000\n"
      "wait 2500\nscreenshot " +
          ScreenPath("short_floor.png") + "\npress picUnSelect2\nwait 2000\nscreenshot " +
          ScreenPath("short_floor_ranks.png") +
          "\npress picUnSelect1\nwait 500\npress btnEnter\nwait-stage 16 5000\nwait 2000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "short-climber", "--dev-platform", "2", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 4 -> 32", "Game::ChangeStage 32 -> 16"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_TRUE(Has(dump, "localserver: 5 short floors, points 0 of 5")) << dump;
  for (const char* picture : {"101", "102", "103", "104"})
    EXPECT_TRUE(Has(dump, std::string("http GET /res/shortfloor/") + picture + ".jpg 20")) << picture << "\n" << dump;
  // The tab asks the first page of the friend ranks (kind 13, the
  // refresh, went out at the screen's first frame).
  const std::string pageLine = "localserver: short floor ranks kind 12 from 0, 25 rows of 30, own place 0";
  ASSERT_TRUE(Has(dump, pageLine)) << dump;
  EXPECT_TRUE(Has(dump, "localserver: short floor ranks kind 13 from 0")) << dump;
  // The first floor (Night Sprint, on its first node: a new player's) is
  // the one entered.
  const std::string enter = Received(dump.substr(dump.find(pageLine)), "subId 308\n");
  EXPECT_TRUE(Has(enter, "floorId 1\n")) << enter;
  EXPECT_TRUE(Has(dump, "localserver: short floor 1 node 1 (node 1001")) << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace
