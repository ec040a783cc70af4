// Items in a play, the real game against the real local server: the owned
// items asked for after the login, a song chosen from the 4-key list and
// started for one energy (which stays spent), and a play whose start
// answer lists items 1 and 6: three saves and five upgrades on the HUD.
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

// 25 -> 4 -> 7 -> 15 -> 1 -> 2: the start names no items, so the server
// serves one of each slot item the new player owns (items 1 and 6 of
// items.txt); the play runs a few seconds untouched, so its misses draw on
// them.
TEST(ItemsRoad, APlayWithItemsFromTheStartAnswer) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string shot = ScreenPath("play_items.png"), saved = ScreenPath("play_items_saved.png");
  std::remove(shot.c_str());
  std::remove(saved.c_str());
  const std::string script = scripts.Write(
      "items.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnMore 20000\nwait-stage 4 5000\nwait 800\npress PanelMode0\nwait-stage 7 5000\nwait 1500\n"
      "press EditBoxSearch\ntext First Light\nkey Return\nwait 100\npress ButtonSearch\nwait 300\n"
      "press Button7\nwait 300\npress Button8\nwait 500\npress SelectBtn\nwait-stage 15 5000\nwait 1500\n"
      "press btnStart\nwait-stage 1 10000\nwait-stage 2 60000\npress btnStart 20000\nwait 4500\nscreenshot " +
          shot + "\nwait 12000\nscreenshot " + saved + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "item-player", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  EXPECT_TRUE(Has(dump, "received MsgID_FetchItems_Request")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: sent MsgID_FetchItems_Response")) << dump;
  EXPECT_TRUE(Has(out, "ItemManager: 5 owned items")) << out;
  for (const char* step : {"Game::ChangeStage 15 -> 1", "Game::ChangeStage 1 -> 2"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_TRUE(Has(out, "ItemManager: 2 items for the play (saves 3/3, upgrades 5, ranged 0)")) << out;
  // The login's countdown is 0 with a full count: the energy spent at the
  // start stays spent.
  EXPECT_FALSE(Has(out, "EnergyMonitor: +1 energy")) << out;
  // Nothing is touched: the first three misses are saved and upgraded (a
  // save and an upgrade each), the later ones stay misses; the two upgrades
  // left may raise greats, and nothing turns once the charges are spent.
  size_t turned = 0;
  for (size_t at = out.find("ItemManager: judgement "); at != std::string::npos;
       at = out.find("ItemManager: judgement ", at + 1))
    ++turned;
  EXPECT_GE(turned, 3u) << out;
  EXPECT_LE(turned, 5u) << out;
  for (const char* save : {"judgement 5 -> 2 (saves 2/2, upgrades 4)", "judgement 5 -> 2 (saves 1/1, upgrades 3)",
                           "judgement 5 -> 2 (saves 0/0, upgrades 2)"})
    EXPECT_TRUE(Has(out, save)) << save << "\n" << out;
  for (const std::string& picture : {shot, saved}) EXPECT_GT(lbtest::ReadFile(picture).size(), 1000u) << picture;
}

}  // namespace
