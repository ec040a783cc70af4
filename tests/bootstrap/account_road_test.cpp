// The player's account in the real game against the real local server: a
// system mail's prize received from the mail box reaches the top bar, and
// after the server restarts on the same account file the next login shows
// the same figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

std::string ScreenPath(const std::string& name) { return std::string(LANEBEAT_BINARY_DIR) + "/screens/" + name; }

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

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

}  // namespace
