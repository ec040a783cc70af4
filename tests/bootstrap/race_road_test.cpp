// Races in the real game against the real local server, walked by
// scripts. The main page's match button opens the race notices (their
// pages: two picture notices, the Spring Cup, the Harbour Cup). The last
// page's race asks for a sign-up, which is confirmed and answered before
// the race songs open. The Spring Cup counts everyone as signed up: its
// rules show on two pages, and its race songs list the race's songs with
// their title pictures over HTTP and start one in race mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::Has;
using lbtest::Received;
using lbtest::ScreenPath;

// From a fresh start to the race notices, then `nexts` pages on.
std::string ToNoticePage(int nexts) {
  std::string s =
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press ButtonActivity 20000\nwait 800\npress BtnMatch 5000\nwait 2500\n";
  for (int i = 0; i < nexts; ++i) s += "press Button3\nwait 700\n";
  return s;
}

TEST(RaceRoad, FromTheNoticesToTheRaceScreenASignUpAndTheRaceSongs) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"race_notices.png", "race_notice_last.png", "music_race.png", "race_signed_up.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "race.script",
      ToNoticePage(0) + "screenshot " + ScreenPath("race_notices.png") +
          "\npress Button3\nwait 700\npress Button3\nwait 700\npress Button3\nwait 800\nscreenshot " +
          ScreenPath("race_notice_last.png") +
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
  for (const char* said : {"localserver: race information of division 5: phase 1, signed up 0",
                           "localserver: race sign-up in division 5, kind 1", "localserver: race songs of division 5: 2 songs"})
    EXPECT_TRUE(Has(dump, said)) << said << "\n" << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

TEST(RaceRoad, TheRulesThenARaceSongPlayedInRaceMode) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"race_apply.png", "race_apply_prizes.png", "race_songs.png", "race_song_info.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "race_songs.script",
      // The page's own enter button, under the popup's page arrows (also
      // "Button2") while a page follows.
      ToNoticePage(2) + "tap 480 456\nwait-stage 20 10000\nwait 1000\n"
          "press ButtonBlue 5000\nwait-stage 21 5000\nwait 1200\nscreenshot " + ScreenPath("race_apply.png") +
          "\npress Button2\nwait 800\nscreenshot " + ScreenPath("race_apply_prizes.png") +
          "\npress ButtonBack\nwait-stage 20 5000\nwait 800\npress ButtonRed 5000\nwait-stage 22 10000\n"
          "wait-shown TitleImg 10000\nwait 1500\nscreenshot " + ScreenPath("race_songs.png") +
          "\npress SelectBtn 5000\nwait-stage 15 5000\nwait 1500\nscreenshot " + ScreenPath("race_song_info.png") +
          "\npress btnStart 5000\nwait-stage 1 10000\nwait-stage 2 60000\nwait 3000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "race-songs-walker", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 200000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 25 -> 20", "Game::ChangeStage 20 -> 21", "Game::ChangeStage 21 -> 20",
                           "Game::ChangeStage 20 -> 22", "Game::ChangeStage 22 -> 15", "Game::ChangeStage 15 -> 1",
                           "Game::ChangeStage 1 -> 2"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_TRUE(Has(dump, "localserver: race information of division 1: phase 1, signed up 1")) << dump;
  EXPECT_FALSE(Has(dump, "subId 314\n")) << "signed up already";
  // The race screen's request, then the song list's own on its first frame.
  EXPECT_EQ(Count(dump, "subId 318\n"), 2u) << dump;
  for (const char* key : {"ember_trail", "night_lanes", "first_light"})
    EXPECT_TRUE(Has(dump, std::string("http GET /res/song/") + key + "/" + key + "_title_ipad.jpg 20")) << key << dump;
  EXPECT_FALSE(Has(dump, "long_road_title_ipad")) << "not marked for races";
  // The top row, Ember Trail on its 4-key easy chart: in race mode the
  // loading asks for the play itself, as kind 2 with the race's division.
  const std::string play = Received(dump, "msgId 107\n");
  for (const char* field : {"songId 4\n", "levelKey 1\n", "mode 2\n", "modeValue 1\n"})
    EXPECT_TRUE(Has(play, field)) << field << play;
  // The song information's rank list is that song's and chart's, never
  // song 0's.
  const std::string ranks = Received(dump, "msgId 111\n");
  for (const char* field : {"songId 4\n", "levelKey 1\n"}) EXPECT_TRUE(Has(ranks, field)) << field << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace
