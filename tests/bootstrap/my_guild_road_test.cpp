// The player's guild in the real game against the real local server, as an
// elite of a simulated guild: the main page's guild button, the guild's
// screen with its details and activities, a new guild name through the
// settings popup, the member list, and leaving the guild for the main page.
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

// 25 -> 61 (settings, members, leave) -> 25.
TEST(MyGuildRoad, AnEliteRenamesTheGuildListsItsMembersAndLeaves) {
  lbtest::LocalServerProcess server({"--dump", "--guild", "1001:2"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"my_guild_road.png", "my_guild_road_settings.png", "my_guild_road_members.png",
                      "my_guild_road_quit.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "guild.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press ButtonGuild 20000\nwait-stage 61 5000\nwait 2500\nscreenshot " +
          ScreenPath("my_guild_road.png") +
          "\npress ButtonSetting\nwait 800\npress EditBoxGuildName\nkey End\ntext  Club\nkey Return\nwait 300\n"
          "screenshot " +
          ScreenPath("my_guild_road_settings.png") +
          "\npress ButtonCreat\nwait 2000\npress ButtonMember\nwait 2500\nscreenshot " +
          ScreenPath("my_guild_road_members.png") + "\npress ButtonQuit\nwait 500\nscreenshot " +
          ScreenPath("my_guild_road_quit.png") + "\npress btnConfirm\nwait-stage 25 5000\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "guild-walker", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 25 -> 61", "Game::ChangeStage 61 -> 25"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  for (const char* received : {"subId 516\n", "subId 536\n", "subId 549\n", "subId 518\n", "subId 522\n",
                               "subId 510\n"})
    EXPECT_TRUE(Has(dump, received)) << received << dump;
  EXPECT_TRUE(Has(dump, "localserver: guild settings: name \"Night Owls Club\"")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: leave the guild: result 0")) << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace
