// The mail box in the real game against the real local server: the main
// page's mail button, the energy presents the simulated friends sent,
// received all at once, the system tab with its table and prize mails, one
// received, and the friends' messages. The after-login file announces a
// present and a mail as the server would.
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

// 25 -> 43 (energy, system, friends).
TEST(MailRoad, PresentsMailsAndMessagesOfTheSimulatedFriends) {
  lbtest::TempDir scripts;
  const std::string after = scripts.Write("after.txt", "gift friend-04\nrefuse friend-03\nmail 6\n");
  lbtest::LocalServerProcess server({"--dump", "--after-login", after});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const auto shots = {"mail_energy.png", "mail_energy_received.png", "mail_system.png", "mail_friends.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "mail.script",
      // The new-mail question of the after-login mail comes first: later.
      "wait-stage 11 60000\npress btnCancel 10000\nwait 300\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnMsg 5000\nwait-stage 43 5000\nwait-shown btnReceiveEnergy 5000\nwait 1500\nscreenshot " +
          ScreenPath("mail_energy.png") +
          "\npress btnReceiveAll 5000\nwait 1500\nscreenshot " + ScreenPath("mail_energy_received.png") +
          "\npress picUnSelect1 5000\nwait-shown btnReceivePrize 5000\nwait 1500\nscreenshot " +
          ScreenPath("mail_system.png") +
          "\npress btnReceivePrize 5000\nwait-shown btnConfirm 5000\npress btnConfirm 5000\nwait 500\n"
          "press picUnSelect2 5000\nwait-shown btnBGBlue 5000\nwait 1500\nscreenshot " +
          ScreenPath("mail_friends.png") + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "mail-reader", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_TRUE(Has(out, "Game::ChangeStage 25 -> 43")) << out;
  for (const char* received : {"subId 347\n", "subId 368\n", "subId 427\n", "subId 332\n", "subId 371\n"})
    EXPECT_TRUE(Has(dump, received)) << received << dump;
  // Friend 1, Friend 5 (two) and Friend 2 from friends.txt, Friend 4 from
  // the after-login present.
  EXPECT_TRUE(Has(dump, "localserver: 5 energy received from every friend")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: sent MsgID_MailAction_Response")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: mail 1 received")) << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace
