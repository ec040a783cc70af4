// A versus match of the real game against the real local server and its
// simulated opponent, walked by a script with the game playing itself: the
// main page's versus button, the room list, the result list under its
// reward summary and a listed match's comparison, back to the room list,
// the first room's entry, the wait, the opponent found, the loading and
// the key-mode play, the rank level's rise that the won match brings, the
// match screen with the result, its comparison, and home to the room list.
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

// A match plays a whole song, and the match, not the judging, is what these
// walks are about: 33 ms a frame halves the frames of the song. The server's
// opponent comes in real time; the stepped game keeps to real time while it
// waits for one, so its own 25 s wait does not run out first.

TEST(PvpRoad, AMatchFromTheRoomListToTheResultAndHome) {
  // The opponent comes 800 real ms after the entry: the waiting screen is
  // pictured half a second after it opens, before the opponent, and the
  // game's own 25 s of waiting stay far out of reach.
  // A history of four matches, one not seen yet: the list has rows to
  // compare and the reward summary opens over it.
  lbtest::TempDir data;
  lbtest::ServerDataWith(data, "pvp.txt",
                         lbtest::BuiltServerFile("pvp.txt") +
                             "result 1 1 0 Rival 3 82400 41200\nresult 2 0 1 Drummer 2 0 0\n"
                             "result 3 2 1 Rival 4 460 640\nresult 4 4 1 Keymaster 5 70000 70000\n");
  lbtest::LocalServerProcess server(
      {"--dump", "--data", data.path(), "--pvp-outcome", "win", "--match-wait", "800"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"pvp_main.png",    "pvp_reward.png",   "pvp_list.png",   "pvp_compare.png",      "pvp_waiting.png",
                      "pvp_play.png",    "pvp_level_up.png", "pvp_result.png", "pvp_match_compare.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "pvp.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnPvp 20000\nwait-stage 44 5000\nwait 1500\nscreenshot " +
          ScreenPath("pvp_main.png") + "\npress btnPvpList\nwait-stage 45 5000\nwait 1500\n" +
          "screenshot " + ScreenPath("pvp_reward.png") + "\npress btnClose 5000\nwait 800\nscreenshot " +
          ScreenPath("pvp_list.png") + "\npress btnResult 5000\nwait-stage 47 5000\nwait 1500\nscreenshot " +
          ScreenPath("pvp_compare.png") + "\npress Button4\nwait-stage 45 5000\nwait 500\npress btnClose\n" +
          "wait-stage 44 5000\nwait 1000" +
          "\npress btnEnter\nwait-stage 46 10000\nwait 500\nscreenshot " + ScreenPath("pvp_waiting.png") +
          "\nwait-stage 1 30000\nwait-stage 2 60000\npress btnStart 20000\nwait 5000\nscreenshot " +
          ScreenPath("pvp_play.png") + "\nwait-stage 54 300000\nwait 2000\n"
          "screenshot " + ScreenPath("pvp_level_up.png") + "\npress btnRet 5000\nwait-stage 46 5000\nwait 3000\n" +
          "screenshot " + ScreenPath("pvp_result.png") + "\npress btnConfirm 5000\nwait-stage 47 5000\nwait 1500\n" +
          "screenshot " + ScreenPath("pvp_match_compare.png") + "\npress Button4\nwait-stage 44 5000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "pvp-walker", "--dev-autoplay", "--dev-frame-step", "33",
                             "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 420000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 25 -> 44", "Game::ChangeStage 44 -> 45", "Game::ChangeStage 45 -> 47",
                           "Game::ChangeStage 47 -> 45", "Game::ChangeStage 45 -> 44", "Game::ChangeStage 44 -> 46",
                           "Game::ChangeStage 46 -> 1", "Game::ChangeStage 1 -> 2", "Game::ChangeStage 2 -> 46",
                           "Game::ChangeStage 46 -> 54", "Game::ChangeStage 54 -> 46", "Game::ChangeStage 46 -> 47",
                           "Game::ChangeStage 47 -> 44"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  for (const char* received : {"subId 445\n", "subId 440\n", "subId 442\n", "subId 434\n", "msgId 214\n"})
    EXPECT_TRUE(Has(dump, received)) << received << dump;
  // A new player's level 1 (pvp.txt's), one up for the win with its points.
  EXPECT_TRUE(Has(dump, "localserver: versus rank level now 2, 100 rank points")) << dump;
  size_t results = 0;
  for (size_t at = dump.find("msgId 214\n"); at != std::string::npos; at = dump.find("msgId 214\n", at + 1)) ++results;
  EXPECT_EQ(results, 1u) << "the match's play result goes once";
  for (const char* sent : {"localserver: sent MsgID_PvpMatchFound_Notify", "localserver: sent MsgID_PvpMatchResult_Notify",
                           "localserver: versus result of room"})
    EXPECT_TRUE(Has(dump, sent)) << sent << "\n" << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

// The third room is the PaPa room: its match is a PaPa play, and its PaPa
// result ends the match like a key-mode play's: the rank level change,
// then the match screen with both scores and the song's PaPa difficulty.
TEST(PvpRoad, APaPaRoomMatchEndsWithItsResult) {
  lbtest::LocalServerProcess server({"--dump", "--pvp-outcome", "win"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string shot = ScreenPath("pvp_papa_result.png");
  std::remove(shot.c_str());
  const std::string script = scripts.Write(
      "pvp_papa.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnPvp 20000\nwait-stage 44 5000\nwait 1500\ntap 392 500\n"
      "wait-stage 46 10000\nwait-stage 35 30000\nwait-stage 33 60000\npress btnStart 20000\n"
      "wait-stage 54 300000\nwait 2000\npress btnRet 5000\nwait-stage 46 5000\nwait 3000\nscreenshot " +
          shot + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "pvp-papa-walker", "--dev-autoplay", "--dev-frame-step", "33",
                             "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 420000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 44 -> 46", "Game::ChangeStage 46 -> 35", "Game::ChangeStage 35 -> 33",
                           "Game::ChangeStage 33 -> 46", "Game::ChangeStage 46 -> 54", "Game::ChangeStage 54 -> 46"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_TRUE(Has(dump, "localserver: versus room 3: opponent")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: versus result of room")) << dump;
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
}

}  // namespace
