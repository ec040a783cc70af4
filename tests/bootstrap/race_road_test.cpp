// A race in the real game against the real local server, walked by a
// script: the main page's match button opens the race notices, the last
// page's text notice asks for its race and the race screen opens; the
// first sign-up option is confirmed and answered, and the race songs
// button leads on to the race songs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

std::string ScreenPath(const std::string& name) { return std::string(LANEBEAT_BINARY_DIR) + "/screens/" + name; }

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

TEST(RaceRoad, FromTheNoticesToTheRaceScreenASignUpAndTheRaceSongs) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"race_notices.png", "race_notice_last.png", "music_race.png", "race_signed_up.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "race.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press ButtonActivity 20000\nwait 800\npress BtnMatch 5000\nwait 2500\nscreenshot " + ScreenPath("race_notices.png") +
          "\npress Button3\nwait 600\npress Button3\nwait 800\nscreenshot " + ScreenPath("race_notice_last.png") +
          "\npress Button2 5000\nwait-stage 20 10000\nwait 1500\nscreenshot " + ScreenPath("music_race.png") +
          "\npress Button2 5000\nwait 500\npress btnConfirm 5000\nwait 1500\nscreenshot " +
          ScreenPath("race_signed_up.png") +
          "\npress btnConfirm 5000\nwait 500\npress ButtonRed 5000\nwait-stage 22 10000\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "race-walker", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 170000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 25 -> 20", "Game::ChangeStage 20 -> 22"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_TRUE(Has(out, "You are signed up. Good luck!")) << out;
  for (const char* received : {"subId 316\n", "subId 314\n", "subId 318\n"})
    EXPECT_TRUE(Has(dump, received)) << received << dump;
  for (const char* said : {"localserver: race information of division 1: phase 1, signed up 0",
                           "localserver: race sign-up in division 1, kind 1", "localserver: race songs of division 1: 2 songs"})
    EXPECT_TRUE(Has(dump, said)) << said << "\n" << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace
