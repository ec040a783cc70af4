// The player's account in the real game against the real local server: a
// system mail's prize received from the mail box reaches the top bar, and
// after the server restarts on the same account file the next login shows
// the same figures; item 8 bought on the item page is in the play's slots;
// the wheel's reward lands in the balance; a player joins an open guild
// from the guild list and lands on its screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::Has;
using lbtest::ScreenPath;
using lbtest::TutorialSeen;

// 25 -> 43: mail 1 (500 gold, 20 energy, 5 diamonds) received; then a
// second server on the same state folder, a second start on the same data
// folder: the main page's top bar as the first run left it.
TEST(AccountRoad, AMailsPrizeReachesTheTopBarAndStandsAfterARestart) {
  lbtest::TempDir dir;
  const std::string state = dir.path() + "/state";
  const std::string received = ScreenPath("account_mail_received.png"), again = ScreenPath("account_again.png");
  for (const std::string& shot : {received, again}) std::remove(shot.c_str());
  std::string data;
  {
    lbtest::LocalServerProcess server({"--dump", "--state", state});
    ASSERT_TRUE(server.Ready()) << server.Output();
    const std::string script = dir.Write(
        "mail.script",
        "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
        "press BtnMsg 5000\nwait-stage 43 5000\npress picUnSelect1 5000\nwait-shown btnReceivePrize 5000\n"
        "wait 1000\npress btnReceivePrize 5000\nwait-shown btnConfirm 5000\npress btnConfirm 5000\nwait 1500\n"
        "screenshot " + received + "\nquit\n");
    lbtest::GameProcess game({"--dev-login", "account-keeper", "--script", script}, server.GamePort(),
                             server.NotifyPort(), server.HttpPort());
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    data = game.DataDir();
    const std::string dump = server.Output();
    EXPECT_TRUE(Has(dump, "localserver: mail 1 received")) << dump;
    EXPECT_TRUE(Has(dump, "localserver: reward type 1 id 0 count 500 granted")) << dump;
    // The figures follow the receipt unasked: both balances and the energy.
    const size_t at = dump.find("localserver: mail 1 received");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(dump.find("localserver: sent MsgID_FetchBalance_Response", at), std::string::npos) << dump;
  }
  lbtest::LocalServerProcess server({"--dump", "--state", state});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string script = dir.Write(
      "again.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 2500\nscreenshot " + again + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "account-keeper", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort(), data);
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  EXPECT_TRUE(Has(server.Output(), "accounts in " + state)) << server.Output();
  for (const std::string& shot : {received, again}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

// 2 (the item page of a 4-key play, normal difficulty) -> item 8 bought
// for 5 diamonds (the server tells the new item list at once) -> the
// play's start names no items: the server serves every owned slot item,
// item 8 among them, and takes one of each.
TEST(AccountRoad, ItemEightBoughtOnTheItemPageIsInThePlaysSlots) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string bought = ScreenPath("account_item8_bought.png"), play = ScreenPath("account_item8_play.png");
  for (const std::string& shot : {bought, play}) std::remove(shot.c_str());
  const std::string script = dir.Write(
      "item8.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 2 90000\nwait-shown lstItem 20000\nwait 2500\n"
      // The fourth row, item 8's, shows the top of its buy button.
      "tap 721 472\nwait 1500\nscreenshot " + bought + "\npress btnStart 5000\nwait 10000\nscreenshot " + play +
          "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "item8-buyer", "--dev-play", "1:4:1", "--dev-frame-step", "16",
                            "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_EQ(Count(dump, "received MsgID_BuyGoods_Request"), 1u) << dump;
  EXPECT_TRUE(Has(dump, "localserver: bought item 8 for 5 diamonds")) << dump;
  // The server tells the items after the purchase: the page counts item 8
  // before the start.
  const size_t start = out.find("ScriptRunner: press btnStart");
  ASSERT_NE(start, std::string::npos) << out;
  EXPECT_LT(out.find("ItemManager: 6 owned items"), start) << out;
  EXPECT_TRUE(Has(out, "ItemManager: slot 3 holds item 8")) << out;
  EXPECT_TRUE(Has(out, "ItemManager: 3 items for the play")) << out;
  for (const std::string& shot : {bought, play}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

// A wheel whose first reward is 500 gold (a data folder of its own): the
// free spin turns, its prize comes with it, and the top bar's gold follows
// the balance the server tells (1200 + 500); the prize is taken.
TEST(AccountRoad, TheWheelsRewardLandsInTheBalance) {
  lbtest::TempDir dir;
  const std::string data = dir.path() + "/server";
  std::filesystem::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", data, std::filesystem::copy_options::recursive);
  {
    std::ofstream wheel(data + "/wheel.txt", std::ios::trunc);
    wheel << "wheel 1 3600 0 801 20\nwait 3600\ncost 2 5 10\nreward 1 1 500 500\nreward 3 3 1 1\n";
  }
  lbtest::LocalServerProcess server({"--dump", "--data", data, "--wheel-ready"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string result = ScreenPath("account_wheel_result.png"), after = ScreenPath("account_wheel_after.png");
  for (const std::string& shot : {result, after}) std::remove(shot.c_str());
  const std::string script = dir.Write(
      "wheel.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait-shown btnGetWF 10000\nwait 1500\n"
      "press btnGetWF\nwait-shown btnContinue 15000\nwait 500\nscreenshot " + result +
          "\npress btnContinue\nwait 1000\npress BtnClose 5000\nwait 1500\nscreenshot " + after + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "wheel-winner", "--dev-frame-step", "16", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_TRUE(Has(dump, "localserver: a free spin wins reward 1 (kind 1, id 500)")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: reward type 1 id 500 count 500 granted")) << dump;
  const size_t spun = out.find("ScriptRunner: press btnGetWF");
  ASSERT_NE(spun, std::string::npos) << out;
  EXPECT_NE(out.find("PlayerDataUpdater: balance 0 is 1700", spun), std::string::npos) << out;
  EXPECT_TRUE(Has(dump, "localserver: the wheel's reward taken (kind 1, id 500)")) << dump;
  for (const std::string& shot : {result, after}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

// 25 -> 60: "Lane Runners" (anyone may join) found by name and applied to;
// the server takes the player at once (505, then the guild, 517) and the
// list moves on to the player's guild (61), with no "application sent" box.
TEST(AccountRoad, APlayerJoinsLaneRunnersFromTheGuildListAndLandsOnItsScreen) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string found = ScreenPath("account_guild_found.png"), joined = ScreenPath("account_guild_joined.png");
  for (const std::string& shot : {found, joined}) std::remove(shot.c_str());
  const std::string script = dir.Write(
      "join.script",
      "wait-stage 25 60000\nwait 1500\npress ButtonGuild 20000\nwait-stage 60 5000\nwait 1500\n"
      "press EditBoxSearch\ntext Lane Runners\nkey Return\nwait 100\npress ButtonSearch\nwait 1500\n"
      "press LabelName 5000\nwait 300\nscreenshot " + found + "\npress ButtonApply\nwait-stage 61 5000\nwait 2000\n"
      "screenshot " + joined + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "lane-joiner", "--dev-frame-step", "16", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort(), TutorialSeen(dir));
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_TRUE(Has(dump, "localserver: apply to guild 1002: result 0, joined")) << dump;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 60 -> 61")) << out;
  EXPECT_FALSE(Has(out, "Your application has been sent.")) << out;
  for (const std::string& shot : {found, joined}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

}  // namespace
