// A versus match of the real game against the real local server and its
// simulated opponent, walked by a script with the game playing itself: the
// main page's versus button, the room list, the first room's entry, the
// wait, the opponent found, the loading and the key-mode play, back to
// the match screen for the result, and home to the room list.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

std::string ScreenPath(const std::string& name) { return std::string(LANEBEAT_BINARY_DIR) + "/screens/" + name; }

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

TEST(PvpRoad, AMatchFromTheRoomListToTheResultAndHome) {
  lbtest::LocalServerProcess server({"--dump", "--pvp-outcome", "win"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"pvp_main.png", "pvp_waiting.png", "pvp_result.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "pvp.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnPvp 20000\nwait-stage 44 5000\nwait 1500\nscreenshot " +
          ScreenPath("pvp_main.png") +
          "\npress btnEnter\nwait-stage 46 10000\nwait 1200\nscreenshot " + ScreenPath("pvp_waiting.png") +
          "\nwait-stage 1 30000\nwait-stage 2 60000\npress btnStart 20000\nwait-stage 46 300000\nwait 4000\n"
          "screenshot " +
          ScreenPath("pvp_result.png") + "\npress btnHome 5000\nwait-stage 44 5000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "pvp-walker", "--dev-autoplay", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 420000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 25 -> 44", "Game::ChangeStage 44 -> 46", "Game::ChangeStage 46 -> 1",
                           "Game::ChangeStage 1 -> 2", "Game::ChangeStage 2 -> 46", "Game::ChangeStage 46 -> 44"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  for (const char* received : {"subId 434\n", "msgId 214\n"}) EXPECT_TRUE(Has(dump, received)) << received << dump;
  size_t results = 0;
  for (size_t at = dump.find("msgId 214\n"); at != std::string::npos; at = dump.find("msgId 214\n", at + 1)) ++results;
  EXPECT_EQ(results, 1u) << "the match's play result goes once";
  for (const char* sent : {"localserver: sent MsgID_PvpMatchFound_Notify", "localserver: sent MsgID_PvpMatchResult_Notify",
                           "localserver: versus result of room"})
    EXPECT_TRUE(Has(dump, sent)) << sent << "\n" << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace
