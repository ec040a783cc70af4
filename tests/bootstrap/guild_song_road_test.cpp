// The guild rank and the guild song in the real game against the real
// local server, as a member of a simulated guild: the guild's screen, its
// rank by area and back, the guild song with its member ranking, the top
// bar's way back, and a start that flies its energy unit into a play in
// guild mode.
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

// 25 -> 61 -> 62 -> 61 -> 64 -> 61 -> 64 -> 1 -> 2.
TEST(GuildSongRoad, AMemberSeesTheRankAndPlaysTheGuildSong) {
  lbtest::LocalServerProcess server({"--dump", "--guild", "1001:3"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"guild_song_road_rank.png", "guild_song_road_start.png", "guild_song_road_flight.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string openGuildSong = "press ButtonActivity\nwait 800\npress BtnInvite\nwait-stage 64 5000\n";
  const std::string script = scripts.Write(
      "guild_song.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press ButtonGuild 20000\nwait-stage 61 5000\nwait 1500\n"
      "press ButtonActivity\nwait 800\npress ButtonRank\nwait-stage 62 5000\nwait 2000\nscreenshot " +
          ScreenPath("guild_song_road_rank.png") + "\npress ButtonBack\nwait-stage 61 5000\nwait 1000\n" +
          openGuildSong + "wait 2500\nscreenshot " + ScreenPath("guild_song_road_start.png") +
          "\npress btnBack\nwait-stage 61 5000\nwait 1000\n" + openGuildSong +
          "wait 2500\npress ButtonGuildSongStart\nwait 450\nscreenshot " + ScreenPath("guild_song_road_flight.png") +
          "\npress btnBack\nwait-stage 1 10000\nwait-stage 2 60000\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "guild-singer", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 61 -> 62", "Game::ChangeStage 62 -> 61", "Game::ChangeStage 61 -> 64",
                           "Game::ChangeStage 64 -> 61", "Game::ChangeStage 64 -> 1", "Game::ChangeStage 1 -> 2"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  size_t backs = 0;
  for (size_t at = out.find("Game::ChangeStage 64 -> 61"); at != std::string::npos;
       at = out.find("Game::ChangeStage 64 -> 61", at + 1))
    ++backs;
  EXPECT_EQ(backs, 1u) << "the bar's back during the start does nothing";
  EXPECT_TRUE(Has(dump, "localserver: guild rank of area 1 from 0: 20 of 35")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: guild song rank from 0: 4 of 4")) << dump << "the members; the player has no score";
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace
