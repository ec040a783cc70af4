// The race ranking in the real game against the real local server, walked
// by a script: the Open Tour's notice leads to the race screen, its ranking
// button to the ranking (the first page of division 3's ranking with heads
// and the player's own rank: none before a race result), its division
// button to the division popup, and the back buttons home to the race
// screen, where the first sign-up option opens the popup for signing up in
// a chosen division.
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

TEST(RaceRankRoad, FromTheRaceScreenToTheRankingAndTheDivisionPopupAndBack) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"race_rank.png", "select_division.png", "select_division_sign_up.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  // The notices' second page is the Open Tour's picture notice: touching
  // the page enters its race.
  const std::string script = scripts.Write(
      "race_rank.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press ButtonActivity 20000\nwait 800\npress BtnMatch 5000\nwait 2500\npress Button3\nwait 1000\n"
      "tap 480 320\nwait-stage 20 10000\nwait 1500\npress ButtonGreen 5000\nwait-stage 23 10000\n"
      "wait-shown userName 10000\nwait 3000\nscreenshot " + ScreenPath("race_rank.png") +
          "\npress btnChangePlace 5000\nwait-shown btnRank 5000\nwait 800\nscreenshot " +
          ScreenPath("select_division.png") +
          "\npress btnBack 5000\nwait 500\npress Button4 5000\nwait-stage 20 10000\nwait 1000\n"
          // Signing up through the popup: the first group, its first
          // division (the right list's first item), the prompt.
          "press Button2 5000\nwait-shown btnSignUp 5000\nwait 500\npress btnItem\nwait 500\ntap 635 160\n"
          "wait 500\nscreenshot " + ScreenPath("select_division_sign_up.png") +
          "\npress btnSignUp 5000\nwait 500\npress btnConfirm 5000\nwait 1500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "race-ranker", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 170000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 25 -> 20", "Game::ChangeStage 20 -> 23", "Game::ChangeStage 23 -> 20"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  // The request as the server read it: tab 4 (the rank kind field), start
  // 0, division 3, kind 1.
  const size_t request = dump.find("MsgID_FetchRank_Request");
  ASSERT_NE(request, std::string::npos) << dump;
  const std::string fields = dump.substr(request, 600);
  for (const char* field : {"rankKind 4", "value1 3", "value2 1", "value3 3", "firstIndex 0", "count 25"})
    EXPECT_TRUE(Has(fields, field)) << field << "\n" << fields;
  EXPECT_TRUE(Has(dump, "localserver: race ranking of division 3 kind 1 from 0: 25 of 118 players, own rank 0"))
      << dump;
  EXPECT_TRUE(Has(dump, "localserver: race sign-up in division 3, kind 1")) << dump;
  EXPECT_TRUE(Has(out, "You are signed up. Good luck!")) << out;
  // The heads of the page were fetched from the server's head picture.
  EXPECT_TRUE(Has(dump, "head/player_100x60.png")) << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace
