// The login reward, the noble window and the membership in the real game
// against the real local server: a new player meets the login reward on
// the main page, claims it and is told that the gold noble level ends
// soon; a Lumo player opens the noble window from the main page and
// switches its tiers, and opens the membership popup from the profile.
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

TEST(LoginRewardRoad, ANewPlayerClaimsTheDaysRewardAndSeesTheExpiryTip) {
  lbtest::LocalServerProcess server({"--dump", "--login-reward", "--noble", "2:90000"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"login_reward.png", "noble_expiry_tip.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "reward.script", "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 2500\nscreenshot " +
                           ScreenPath("login_reward.png") + "\npress BtnAccept\nwait 2000\nscreenshot " +
                           ScreenPath("noble_expiry_tip.png") + "\npress ButtonClose\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "reward-taker", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string dump = server.Output();
  EXPECT_TRUE(Has(dump, "localserver: login reward day 1 unclaimed")) << dump;
  EXPECT_TRUE(Has(dump, "game received MsgID_ActiveLogin_Request")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: login reward of day 1 claimed")) << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

TEST(LoginRewardRoad, ALumoPlayerSwitchesTheNobleTiers) {
  lbtest::LocalServerProcess server({"--dump", "--noble", "1:200000"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"noble_window.png", "noble_window_gold.png", "membership_road.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "noble.script", "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 2000\n"
                      "press ButtonNoble\nwait 1500\nscreenshot " +
                          ScreenPath("noble_window.png") + "\npress ButtonGold\nwait 800\nscreenshot " +
                          ScreenPath("noble_window_gold.png") + "\npress ButtonNormal\nwait 300\n" +
                          "press ButtonClose\nwait 300\npress MPicPlayerProfileBG\nwait 1500\npress MPLumoVip\n" +
                          "wait 1500\nscreenshot " + ScreenPath("membership_road.png") + "\npress btnClose\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "noble-walker", "--dev-platform", "2", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  EXPECT_FALSE(Has(server.Output(), "MsgID_ActiveLogin_Request")) << "no reward offered without --login-reward";
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace
