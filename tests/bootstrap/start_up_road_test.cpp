// The real game against the real local server, driven by a script as a
// player would: the logo while the settings come, the tutorial pages on a
// fresh data folder, the login screen; and --dev-login on the same road.
#include <gtest/gtest.h>

#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::ScreenPath;

TEST(StartUpRoad, LogoThenTutorialThenLoginScreen) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  for (const char* shot : {"startup_logo.png", "login.png"}) std::remove(ScreenPath(shot).c_str());
  const std::string script = scripts.Write(
      "road.script",
      "wait-stage 13 10000\nwait 800\nscreenshot " + ScreenPath("startup_logo.png") +
          "\nwait-stage 0 30000\n"
          "wait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 900\n"
          "press Click\nwait 2400\nscreenshot " + ScreenPath("login.png") + "\npress BtnGuestMask\nwait 500\nquit\n");
  lbtest::GameProcess game({"--script", script}, server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("LQPlatform::LQLogin platform=5", 90000)) << game.Output() << server.Output();
  const std::string out = game.Output();
  EXPECT_NE(out.find("Game::ChangeStage 13 -> 0"), std::string::npos) << out;
  EXPECT_NE(server.Output().find("GET /config/GameCfg.xml 20"), std::string::npos) << server.Output();
  EXPECT_NE(server.Output().find("GET /config/banner.jpg 20"), std::string::npos) << "the login banner";
  EXPECT_NE(out.find("ScriptRunner: press Click"), std::string::npos) << "the tutorial's last page closed";
  EXPECT_NE(out.find("LQPlatform::LQLogin platform=5"), std::string::npos) << "the guest button logs in";
  for (const char* shot : {"startup_logo.png", "login.png"})
    EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

// 13 -> 0 -> 25: the identity is taken on the login stage's entry, the
// login, the song data and on to the main page.
TEST(StartUpRoad, DevLoginWaitsForTheLoginStageAndReachesTheMainPage) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::GameProcess game({"--dev-login", "road-tester"}, server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("Game::ChangeStage 0 -> 25", 60000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0);
  const std::string out = game.Output();
  const size_t login = out.find("Game::ChangeStage 13 -> 0"), request = out.find("MsgID = 101");
  ASSERT_NE(login, std::string::npos) << out;
  EXPECT_GT(request, login) << "the identity is taken on the login stage's entry";
}

// A fresh player's first main page goes through the tutorial (its offer,
// skipped), then the page asks for its data; a guest asks for no rank
// page.
TEST(StartUpRoad, TheFirstMainPageGoesThroughTheTutorialAndRefreshes) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  std::remove(ScreenPath("main_page_road.png").c_str());
  const std::string script = scripts.Write(
      "main_page.script", "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 3000\nscreenshot " +
                              ScreenPath("main_page_road.png") + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "road-tester", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("applicationWillTerminate", 90000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0);
  const std::string out = game.Output(), dump = server.Output();
  const size_t tutorial = out.find("Game::ChangeStage 25 -> 11");
  ASSERT_NE(tutorial, std::string::npos) << out;
  EXPECT_NE(out.find("Game::ChangeStage 11 -> 25", tutorial), std::string::npos) << out;
  size_t at = 0;
  for (int sub : {429, 450, 422, 373, 347, 368, 427, 516}) {
    at = dump.find("subId " + std::to_string(sub) + "\n", at);
    EXPECT_NE(at, std::string::npos) << "refresh request " << sub << " in order";
    if (at == std::string::npos) at = 0;
  }
  for (int sub : {308, 557}) EXPECT_NE(dump.find("subId " + std::to_string(sub) + "\n"), std::string::npos) << sub;
  for (int sub : {499, 324}) EXPECT_EQ(dump.find("subId " + std::to_string(sub) + "\n"), std::string::npos) << sub;
  EXPECT_GT(lbtest::ReadFile(ScreenPath("main_page_road.png")).size(), 1000u);
}

}  // namespace
