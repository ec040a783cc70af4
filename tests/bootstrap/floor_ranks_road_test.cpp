// The floor ranks and the friends' floors in the real game against the
// real local server: a finished floor's rank button and the rank list it
// asks for; the map's first step opening its friends' floor with the
// friends ranked on it, the invitations and an invitation sent.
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

const char* kToTheMainPage = "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n";

// 16 -> play -> 17 -> 18 -> 17: the result's rank button opens the floor
// ranks on the friends' tab, which asks for kind 11 from the first entry.
TEST(FloorRanksRoad, TheResultsRankButtonListsTheFloorRanks) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string shot = ScreenPath("floor_rank.png");
  std::remove(shot.c_str());
  const std::string script = scripts.Write(
      "ranks.script", std::string(kToTheMainPage) +
                          "press BtnFloor 20000\nwait-stage 16 5000\nwait 2500\npress StartBtn\nwait-stage 1 15000\n"
                          "wait-stage 2 60000\npress btnStart 20000\nwait-stage 17 150000\nwait 4000\n"
                          "press Button1 5000\nwait-stage 18 5000\nwait 3000\nscreenshot " +
                          shot + "\npress btnGlobalRank\nwait 1500\npress Button4\nwait-stage 17 5000\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "rank-reader", "--dev-platform", "2", "--dev-autoplay", "--dev-frame-step", "17",
                            "--device", "1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 17 -> 18", "Game::ChangeStage 18 -> 17"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  const std::string asked = Received(dump, "subId 324\n");
  EXPECT_TRUE(Has(asked, "kind 11\n")) << asked;
  EXPECT_TRUE(Has(asked, "start 0\n")) << asked;
  EXPECT_TRUE(Has(asked, "count 25\n")) << asked;
  // The all-players tab asks for its own kind.
  EXPECT_TRUE(Has(dump, "kind 10\n")) << dump;
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
}

// 25 -> 56 -> 57: the first step opens its friends' floor, whose ranks are
// asked for (kind 19, floor 1); the invitations list the friends, one is
// invited (the open step's friend bonus), and the top bar's back returns
// to the map.
TEST(FloorRanksRoad, TheMapsFirstStepOpensItsFriendsFloorAndInvites) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"friends_floor_start.png", "friends_floor_invite.png", "friends_floor_invited.png"};
  for (const char* s : shots) std::remove(ScreenPath(s).c_str());
  const std::string script = scripts.Write(
      "friends.script", std::string(kToTheMainPage) +
                            "press BtnMap 20000\nwait-stage 56 5000\nwait 2500\npress Tollgate0\nwait-stage 57 5000\n"
                            "wait 3500\nscreenshot " +
                            ScreenPath("friends_floor_start.png") + "\npress BtnInvite\nwait 2500\nscreenshot " +
                            ScreenPath("friends_floor_invite.png") + "\npress BtnInvite\nwait 800\nscreenshot " +
                            ScreenPath("friends_floor_invited.png") +
                            "\npress btnClose\nwait 500\npress btnBack\nwait-stage 56 5000\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "floor-friend", "--dev-platform", "2", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 56 -> 57", "Game::ChangeStage 57 -> 56"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  // The main page asked for its kind 18 before; the step asks for kind 19.
  EXPECT_TRUE(Has(dump, "kind 19\n    floor 1\n    first 0\n    count 25\n")) << dump;
  const std::string friends = Received(dump, "subId 495\n");
  EXPECT_TRUE(Has(friends, "first 0\n")) << friends;
  EXPECT_TRUE(Has(friends, "count 25\n")) << friends;
  EXPECT_TRUE(Has(dump, "localserver: friends' floor invitation of friend-01 helps map step 1")) << dump;
  for (const char* s : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(s)).size(), 1000u) << s;
}

}  // namespace
