// The map in the real game against the real local server: the main page's
// map button, the progress the server answers drawn and its path lit, and
// back home; and a failed answer that takes the player back.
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

// From a fresh data folder: the tutorial the first main page offers,
// skipped, then the map button.
const char* kToTheMap = "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n";

// 25 -> 56 -> 25: the server is told that the map opened (490) and answers
// five passed steps; the last segment of the path lights before the
// picture.
TEST(MapRoad, TheMainPagesMapAndBack) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string mainShot = ScreenPath("walk_map_main.png"), mapShot = ScreenPath("walk_map.png");
  for (const std::string& shot : {mainShot, mapShot}) std::remove(shot.c_str());
  const std::string script = scripts.Write(
      "map.script", std::string(kToTheMap) + "screenshot " + mainShot +
                        "\npress BtnMap 20000\nwait-stage 56 5000\nwait 3000\nscreenshot " + mapShot +
                        "\npress btnHome\nwait-stage 25 5000\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "map-walker", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 25 -> 56", "Game::ChangeStage 56 -> 25"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  EXPECT_TRUE(Has(dump, "received MsgID_MapEnter_Request")) << dump;
  EXPECT_TRUE(Has(dump, "sent MsgID_MapEnter_Response")) << dump;
  const std::string mainPicture = lbtest::ReadFile(mainShot), mapPicture = lbtest::ReadFile(mapShot);
  EXPECT_GT(mainPicture.size(), 1000u);
  EXPECT_GT(mapPicture.size(), 1000u);
  EXPECT_NE(mainPicture, mapPicture);
}

// --answer 490=5: the failed answer shows its error and leaves the map.
TEST(MapRoad, AFailedAnswerGoesBack) {
  lbtest::LocalServerProcess server({"--answer", "490=5"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string script = scripts.Write(
      "map_error.script", std::string(kToTheMap) + "press BtnMap 20000\nwait-stage 56 5000\nwait-stage 25 5000\n"
                                                   "wait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "map-refused", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  EXPECT_TRUE(Has(out, "Game::ChangeStage 56 -> 25")) << out;
  EXPECT_TRUE(Has(server.Output(), "answering with result 5")) << server.Output();
  EXPECT_TRUE(Has(out, "Alert: []")) << out;
}

}  // namespace
