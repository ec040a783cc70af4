// The wheel of fortune in the real game against the real local server: from
// the main page's activity drop-down while the free spin is a while off (a
// paid spin, its turn and its prize taken), a paid spin whose answer is
// lost (its prize shown once all the same, paid once), and opening by
// itself over the main page once the free spin is ready.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/account_parts.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::Has;
using lbtest::ScreenPath;

const std::string kToTheWheel =
    "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
    "press ButtonActivity 10000\nwait-shown BtnWheelFortune 5000\npress BtnWheelFortune\n"
    "wait-shown btnGetWF 5000\nwait 2000\n";

TEST(WheelRoad, APaidSpinFromTheMainPageTurnsAndItsPrizeIsTaken) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string waiting = ScreenPath("wheel_waiting.png"), spinning = ScreenPath("wheel_spinning.png"),
                    stopped = ScreenPath("wheel_stopped.png"), result = ScreenPath("wheel_result.png");
  for (const std::string& shot : {waiting, spinning, stopped, result}) std::remove(shot.c_str());
  const std::string script = scripts.Write(
      "wheel.script",
      kToTheWheel + "screenshot " +
          waiting + "\npress btnGetWF\nwait 3000\nscreenshot " + spinning + "\nwait 4400\nscreenshot " + stopped +
          "\nwait 2100\nscreenshot " + result +
          "\npress btnContinue\nwait 1000\npress BtnClose\nwait 1000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "wheel-spinner", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_TRUE(Has(out, "WheelFortune m_bOpen=1, m_iLeftTime=")) << out;
  EXPECT_TRUE(Has(dump, "localserver: a paid spin wins reward 3 (kind 3, id 5)")) << dump;
  EXPECT_TRUE(Has(out, "WheelFortune rewardID=3")) << out;
  EXPECT_TRUE(Has(out, "WheelFortune belongtype=3 rewardtype=3")) << out;
  EXPECT_TRUE(Has(dump, "localserver: the wheel's reward taken (kind 3, id 5)")) << dump;
  EXPECT_TRUE(Has(dump, "15 keys of item 801")) << "the spin took its five keys\n" << dump;
  for (const std::string& shot : {waiting, spinning, stopped, result})
    EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

// The spin's answer is made and kept, never sent: the wheel's wait for it
// runs out, the wheel asks for the spin again with its serial, and the
// server answers with the first spin's answer. The wheel stops on the
// prize that spin won; the account paid five keys once and holds the
// prize, taken by Continue.
TEST(WheelRoad, ASpinWhoseAnswerIsLostShowsItsPrizeOnceAndIsPaidOnce) {
  lbtest::TempDir dir;
  const std::string state = dir.path() + "/state", player = "wheel-lost";
  lbtest::LocalServerProcess server({"--dump", "--state", state, "--drop-answer", "312"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string shown = ScreenPath("wheel_lost_answer_prize.png");
  std::remove(shown.c_str());
  const std::string script = dir.Write(
      "lost.script", kToTheWheel + "press btnGetWF\nwait-shown btnContinue 30000\nwait 1500\nscreenshot " + shown +
                         "\npress btnContinue\nwait-shown btnGetWF 5000\nwait 1000\npress BtnClose\nwait 1000\nquit\n");
  lbtest::GameProcess game({"--dev-login", player, "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_EQ(Count(dump, "spin wins reward 3"), 1u) << "one spin\n" << dump;
  EXPECT_TRUE(Has(out, "was not answered; asked again")) << out;
  EXPECT_TRUE(Has(dump, "sent again: its first answer again")) << dump;
  EXPECT_EQ(Count(out, "WheelFortune rewardID=3"), 1u) << "shown once\n" << out;
  const auto account = lbtest::AccountOf(state, player);
  ASSERT_TRUE(account.count("wheel") && account.count("songs")) << dump;
  EXPECT_EQ(account.at("wheel").at("keys").get<int>(), 15) << "five of 20 keys, once";
  EXPECT_TRUE(account.at("wheel").at("given").empty()) << "taken by Continue";
  bool song5 = false;
  for (const auto& pair : account.at("songs").at("owned")) song5 = song5 || pair.at(0) == 5;
  EXPECT_TRUE(song5) << "the prize, song 5, is the account's\n" << account.at("songs");
  EXPECT_GT(lbtest::ReadFile(shown).size(), 1000u);
}

TEST(WheelRoad, AReadyWheelOpensByItselfAndSpinsForFree) {
  lbtest::LocalServerProcess server({"--dump", "--wheel-ready"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string ready = ScreenPath("wheel_ready.png");
  std::remove(ready.c_str());
  const std::string script = scripts.Write(
      "ready.script", "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait-shown btnGetWF 10000\n"
                      "wait 1500\nscreenshot " +
                          ready + "\npress btnGetWF\nwait 9000\npress btnContinue\nwait 1000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "wheel-lucky", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_TRUE(Has(out, "WheelFortune m_bOpen=1, m_iLeftTime=0")) << out;
  EXPECT_TRUE(Has(dump, "localserver: a free spin wins reward 3")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: wheel open, 3600 s to the free spin") ||
              Has(dump, "localserver: wheel open, 3599 s to the free spin"))
      << "the wait starts again\n" << dump;
  EXPECT_GT(lbtest::ReadFile(ready).size(), 1000u);
}

}  // namespace
