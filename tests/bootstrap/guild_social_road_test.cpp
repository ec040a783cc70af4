// The second half of the player's guild in the real game against the real
// local server, as the leader of a simulated guild: an application
// accepted, a member praised from the heroes, and two lines in the guild
// chat, one sent with the screen's button and one with the keyboard
// band's OK button, whose caption reads whole (every screenshot passes the
// drawn-text check), back to the guild screen.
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

// 25 -> 61 (applications, heroes, praise) -> 63 (a line) -> 61.
TEST(GuildSocialRoad, TheLeaderAcceptsAnApplicantPraisesAMemberAndChats) {
  lbtest::LocalServerProcess server({"--dump", "--guild", "1001:1"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"guild_road_applications.png", "guild_road_heroes.png", "guild_road_praise.png",
                      "guild_road_chat_band.png", "guild_road_chat.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "guild_social.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press ButtonGuild 20000\nwait-stage 61 5000\nwait 2500\n"
      "press ButtonApply\nwait 1500\nscreenshot " +
          ScreenPath("guild_road_applications.png") +
          "\npress ButtonAccept\nwait 1500\npress ButtonHero\nwait 1500\nscreenshot " +
          ScreenPath("guild_road_heroes.png") + "\npress MultiPictureHeart 5000\nwait 500\nscreenshot " +
          ScreenPath("guild_road_praise.png") +
          "\npress ButtonPraise0\nwait 1500\npress btnConfirm\nwait 300\n"
          // Send pressed in the frame right after Return closed the text
          // box: one click sends.
          "press ButtonMsg\nwait-stage 63 5000\nwait 1500\npress EdtSendMsg\ntext Hello, Night Owls!\nkey Return\n"
          "press BtnSend\nwait 1500\npress EdtSendMsg\ntext Who plays tonight?\nwait 300\nscreenshot " +
          ScreenPath("guild_road_chat_band.png") + "\npress btnOK\nwait 1500\nscreenshot " +
          ScreenPath("guild_road_chat.png") + "\npress btnHome\nwait-stage 61 5000\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "guild-leader", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 25 -> 61", "Game::ChangeStage 61 -> 63", "Game::ChangeStage 63 -> 61"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  for (const char* received : {"subId 512\n", "subId 514\n", "subId 543\n", "subId 545\n", "subId 536\n",
                               "subId 534\n"})
    EXPECT_TRUE(Has(dump, received)) << received << dump;
  EXPECT_TRUE(Has(dump, "localserver: guild applications from 0: 20 of 25")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: guild application of guild-applicant-1 accepted: result 0")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: guild praise of guild-owl-2, kind 1: result 0")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: guild chat line \"Hello, Night Owls!\": result 0")) << out;
  EXPECT_TRUE(Has(dump, "localserver: guild chat line \"Who plays tonight?\": result 0")) << out;
  EXPECT_FALSE(Has(out, "lanebeat: text check of")) << out;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace
