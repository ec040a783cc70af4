// The item page before a play, the real game against the real local
// server: a gold noble's page with its items and noble panel, a purchase
// that reaches the server and tips once, the start that asks for the items
// again and plays, and the page of the play started again, which shows the
// counts the account holds after what the first start took.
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
using lbtest::LastNumberAfter;
using lbtest::ScreenPath;

// The account's count of an item, 0 when it holds none.
long long HeldCount(const std::string& state, const std::string& player, int item) {
  const auto account = lbtest::AccountOf(state, player);
  if (!account.count("items")) return -1;
  for (const auto& pair : account.at("items").at("items"))
    if (pair.at(0).get<int>() == item) return pair.at(1).get<long long>();
  return 0;
}

TEST(ItemPageRoad, AGoldNobleBuysAnItemStartsAndFindsTheCountsThePlayLeft) {
  lbtest::TempDir scripts, state;
  lbtest::LocalServerProcess server({"--dump", "--noble", "2:90000", "--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string page = ScreenPath("item_page.png"), bought = ScreenPath("item_page_bought.png"),
                    again = ScreenPath("item_page_after_a_play.png");
  for (const std::string& shot : {page, bought, again}) std::remove(shot.c_str());
  // The start panel's 3 s and the start's answer, which takes one of each
  // slot item, pass before the pause; its restart opens the page again.
  const std::string script = scripts.Write(
      "item_page.script", "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 2 90000\nwait-shown lstItem 20000\n"
                          "wait 2500\nscreenshot " + page + "\npress btnBuy\nwait 1500\nscreenshot " + bought +
                          "\npress btnStart\nwait-stage 2 1000\nwait 5000\npress ButtonPause 5000\n"
                          "press Button3 5000\nwait-stage 1 10000\nwait-stage 2 60000\nwait-shown lstItem 20000\n"
                          "wait 2500\nscreenshot " + again + "\nquit\n");
  const std::string player = "noble-player";
  lbtest::GameProcess game({"--dev-login", player, "--dev-play", "1:4:0", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_EQ(Count(dump, "received MsgID_NobleList_Notify") + Count(dump, "sent MsgID_NobleList_Notify"), 1u) << dump;
  EXPECT_EQ(Count(dump, "received MsgID_BuyGoods_Request"), 1u) << dump;
  EXPECT_EQ(Count(out, "FloorRewardBoxImpl::UpdateItemCount goods 20 tip"), 1u) << out;
  // After the login, as each page opens, and after the start.
  EXPECT_EQ(Count(dump, "received MsgID_FetchItems_Request"), 4u) << dump;
  EXPECT_LT(out.find("ScriptRunner: press btnStart"), out.find("MessageManager:send play msg!!!")) << out;
  // Item 1: two a new player owns and the one bought, less the one the
  // start took; item 6: its one taken.
  const size_t second = out.find("ScriptRunner: press Button3");
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_EQ(HeldCount(state.path(), player, 1), 2);
  EXPECT_EQ(HeldCount(state.path(), player, 6), 0);
  for (int item : {1, 6})
    EXPECT_EQ(LastNumberAfter(out.substr(second), "ItemPageNew: item " + std::to_string(item) + " shows "),
              HeldCount(state.path(), player, item))
        << "item " << item << "\n" << out;
  for (const std::string& shot : {page, bought, again}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

}  // namespace
