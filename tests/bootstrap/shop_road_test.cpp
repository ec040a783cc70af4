// The song shop, the quests and the star mall in the real game against the
// real local server: song selection's shop button lists the first batch of
// songs on sale and fetches their titles; the daily stars popup leads to
// the star mall; the quest stage shows the quests the server keeps.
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

// 25 -> 4 -> 7 -> 10 -> 7.
TEST(ShopRoad, TheShopListsSongsOnSaleAndFetchesTheirTitles) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string shot = ScreenPath("shop_songs_road.png");
  std::remove(shot.c_str());
  const std::string script = scripts.Write(
      "shop.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnMore 20000\nwait-stage 4 5000\nwait 800\npress PanelMode0\nwait-stage 7 5000\nwait 1500\n"
      "press ButtonShop\nwait-stage 10 5000\nwait 3000\nscreenshot " +
          shot + "\npress Button3\nwait-stage 7 5000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "shopper", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 7 -> 10", "Game::ChangeStage 10 -> 7"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  // The first ten songs on sale from the table's end (23 down to 14): the
  // one not for sale is left out, and the rest waits for the list's end.
  EXPECT_TRUE(Has(out, "down title check png = ")) << out;
  for (const char* listed : {"song 23 clockwork_bloom", "song 22 last_summer_fair", "song 14 lantern_walk"})
    EXPECT_TRUE(Has(out, std::string("ShoppingUIImpl: ") + listed)) << listed << "\n" << out;
  for (const char* left : {"song 24 ", "song 13 ", "song 9 ", "song 1 "})
    EXPECT_FALSE(Has(out, std::string("ShoppingUIImpl: ") + left)) << left;
  EXPECT_TRUE(Has(dump, "localserver: http GET /res/song/clockwork_bloom/clockwork_bloom_title_ipad.jpg 2")) << dump;
  EXPECT_TRUE(Has(out, "ShoppingUIImpl: title of song clockwork_bloom")) << out;
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
}

// 25 -> the daily stars popup -> 67 -> 25; then 12 and back.
TEST(ShopRoad, TheStarMallFromTheDailyStarsAndTheQuests) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string mall = ScreenPath("star_mall_road.png"), quests = ScreenPath("quests_road.png");
  std::remove(mall.c_str());
  std::remove(quests.c_str());
  const std::string script = scripts.Write(
      "stars.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnDailyActivity 10000\nwait-shown ButtonStarMall 5000\npress ButtonStarMall\nwait-stage 67 5000\n"
      "wait 2000\nscreenshot " +
          mall + "\npress ButtonClose\nwait-stage 25 5000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "star-collector", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  for (const char* step : {"Game::ChangeStage 25 -> 67", "Game::ChangeStage 67 -> 25"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_GT(lbtest::ReadFile(mall).size(), 1000u);

  const std::string quest = scripts.Write(
      "quests.script", "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 12 60000\nwait 1500\nscreenshot " +
                           quests + "\npress btnBack\nwait-stage 25 5000\nquit\n");
  lbtest::GameProcess quester({"--dev-login", "quester", "--dev-stage", "12", "--script", quest}, server.GamePort(),
                              server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(quester.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << quester.Output();
  EXPECT_EQ(quester.Stop(), 0) << quester.Output();
  EXPECT_TRUE(Has(quester.Output(), "Game::ChangeStage 12 -> 25")) << quester.Output();
  EXPECT_GT(lbtest::ReadFile(quests).size(), 1000u);
}

}  // namespace
