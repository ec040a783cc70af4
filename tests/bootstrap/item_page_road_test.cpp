// The item page before a play, the real game against the real local
// server: a gold noble's page with its items and noble panel, a purchase
// that reaches the server and tips once, and the start that asks for the
// items again and plays.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::ScreenPath;

TEST(ItemPageRoad, AGoldNobleBuysAnItemAndStarts) {
  lbtest::LocalServerProcess server({"--dump", "--noble", "2:90000"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string page = ScreenPath("item_page.png"), bought = ScreenPath("item_page_bought.png");
  std::remove(page.c_str());
  std::remove(bought.c_str());
  const std::string script = scripts.Write(
      "item_page.script", "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 2 90000\nwait-shown lstItem 20000\nwait 2500\nscreenshot " + page +
                              "\npress btnBuy\nwait 1500\nscreenshot " + bought +
                              "\npress btnStart\nwait-stage 2 1000\nwait 3000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "noble-player", "--dev-play", "1:4:0", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_EQ(Count(dump, "received MsgID_NobleList_Notify") + Count(dump, "sent MsgID_NobleList_Notify"), 1u) << dump;
  EXPECT_EQ(Count(dump, "received MsgID_BuyGoods_Request"), 1u) << dump;
  EXPECT_EQ(Count(out, "FloorRewardBoxImpl::UpdateItemCount goods 20 tip"), 1u) << out;
  // Once after the login, once after the start.
  EXPECT_EQ(Count(dump, "received MsgID_FetchItems_Request"), 2u) << dump;
  EXPECT_LT(out.find("ScriptRunner: press btnStart"), out.find("MessageManager:send play msg!!!")) << out;
  EXPECT_GT(lbtest::ReadFile(page).size(), 1000u);
  EXPECT_GT(lbtest::ReadFile(bought).size(), 1000u);
}

}  // namespace
