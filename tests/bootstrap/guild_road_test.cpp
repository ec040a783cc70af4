// The guild list in the real game against the real local server, walked by
// a script as a player without a guild would: the main page's guild button,
// the list of the first area, a guild picked and applied to, the create
// popup with a name and an area, the new guild announced and the player's
// guild reached.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;
using lbtest::TutorialSeen;

// 25 -> 60 (528, 506) -> apply (504) -> create (502) -> 61.
TEST(GuildRoad, ApplyThenCreateAGuildAndReachIt) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const auto shots = {"guild_road_list.png", "guild_road_create.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = dir.Write(
      "guild.script",
      "wait-stage 25 60000\nwait 1500\npress ButtonGuild 20000\nwait-stage 60 5000\nwait 1500\n"
      "press LabelName 5000\nwait 300\npress ButtonApply\nwait 1500\npress btnConfirm 5000\nwait 500\n"
      "screenshot " + ScreenPath("guild_road_list.png") + "\n"
      "press ButtonCreat\nwait 800\npress EditBoxGuildName\ntext Lane Makers\nkey Return\nwait 300\n"
      "press ButtonArea\nwait 500\npress LabelArea\nwait 300\nscreenshot " + ScreenPath("guild_road_create.png") +
      "\npress ButtonCreat\nwait 1500\npress btnConfirm 5000\nwait-stage 61 5000\nwait 300\nquit\n");
  // The new guild's answer comes in real time: while it is awaited, the
  // stepped clock keeps to real time, so the script's waits never outrun it.
  lbtest::GameProcess game({"--dev-login", "guild-walker", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort(), TutorialSeen(dir));
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 25 -> 60", "Game::ChangeStage 60 -> 61"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  for (const char* line : {"localserver: guild list of area 1: 6 guilds", "localserver: apply to guild 1001: result 0",
                           "localserver: create guild \"Lane Makers\" in area 1: result 0",
                           "localserver: the player's guild: Lane Makers"})
    EXPECT_TRUE(Has(dump, line)) << line << "\n" << dump;
  EXPECT_TRUE(Has(dump, "MsgID_FetchAppliedGuilds_Request")) << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace
