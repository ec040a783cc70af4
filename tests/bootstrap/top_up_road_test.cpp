// The top-up window with the real game against the real local server: the
// top bar's gold "+" opens it on the exchange (a guest is told first that
// what it exchanges is kept for it on this device only), which asks for both balances; an offer the
// diamonds can pay is confirmed and the server exchanges it (the pay token
// travels, never printed); the window closes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::ScreenPath;
using lbtest::kSkipTutorial;

size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

TEST(TopUpRoad, TheGoldPlusExchangesDiamondsForGold) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string window = ScreenPath("top_up_road.png"), confirm = ScreenPath("top_up_confirm.png"),
                    closed = ScreenPath("top_up_closed.png");
  for (const std::string& shot : {window, confirm, closed}) std::remove(shot.c_str());
  lbtest::TempDir dir;
  // The first offer's buy button (600 gold for 6 diamonds); the header's
  // button of the same name lies above it.
  const std::string script = dir.Write("top_up.script", std::string(kSkipTutorial) +
                                                             "wait-stage 25 60000\n"
                                                             "wait 1500\n"
                                                             "press btnAddCoin 5000\n"
                                                             "wait-shown btnConfirm 5000\n"
                                                             "press btnConfirm 5000\n"
                                                             "wait-shown lstExchange 5000\n"
                                                             "wait 800\n"
                                                             "screenshot " + window + "\n"
                                                             "tap 250 456\n"
                                                             "wait-shown btnConfirm 5000\n"
                                                             "wait 500\n"
                                                             "screenshot " + confirm + "\n"
                                                             "press btnConfirm 5000\n"
                                                             "wait-shown btnConfirm 5000\n"
                                                             "press btnConfirm 5000\n"
                                                             "wait 500\n"
                                                             "press btnClose 5000\n"
                                                             "wait 800\n"
                                                             "screenshot " + closed + "\n"
                                                             "quit\n");
  lbtest::GameProcess game({"--dev-login", "top-up-player", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();

  // The login's two balance questions, and the window's two more.
  EXPECT_EQ(CountOf(said, "received MsgID_FetchBalance_Request"), 4u) << said;
  EXPECT_NE(said.find("localserver: exchanged 6 diamonds for 600 gold (now 1800 gold, 29 diamonds)"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("top-up-pay"), std::string::npos) << "the pay token is never printed";
  EXPECT_NE(out.find("Purchase complete."), std::string::npos) << out;
  EXPECT_GT(lbtest::ReadFile(window).size(), 1000u);
  EXPECT_GT(lbtest::ReadFile(confirm).size(), 1000u);
  EXPECT_GT(lbtest::ReadFile(closed).size(), 1000u);
}

}  // namespace
