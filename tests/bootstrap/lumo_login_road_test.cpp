// The Lumo login as a player makes it, through real programs: the login
// screen's Lumo button hands the request to the stand-in Lumo app
// (--dev-apps lumo), which gets a token from the local server's Lumo
// stand-in and calls the game back on its own scheme; the SDK server checks
// the token the platform issued and the game server sees a login of
// platform 2 with it. Cancelled in the app, the login screen stays. The
// next run restores the stored login without the app.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;

// A fresh data folder pages through the tutorial first; then the Lumo
// button, `until`, the picture and the end.
std::string LumoScript(const std::string& until, const std::string& shot, bool tutorial = true) {
  std::string script = "wait-stage 0 30000\n";
  if (tutorial)
    script += "wait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\n"
              "wait 900\npress Click\n";
  return script + "wait 1500\npress BtnLumoLoginMask\n" + until + "screenshot " + shot + "\nquit\n";
}

// No token of the Lumo stand-in in either program's output.
void ExpectNoTokens(const std::string& text) {
  for (const char* prefix : {"lumoat_", "lumopt_", "lumoet_"}) EXPECT_FALSE(Has(text, prefix)) << prefix << "\n" << text;
}

TEST(LumoLoginRoad, TheLumoAppGrantsAndTheNextRunRestoresTheLoginWithoutIt) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string shot = ScreenPath("lumo_login_main_page.png");
  lbtest::GameProcess game(
      {"--dev-apps", "lumo", "--script",
       scripts.Write("lumo.script", LumoScript("wait-stage 25 60000\npress btnSkip 10000\nwait 1500\n", shot))},
      server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  std::string out = game.Output(), said = server.Output();
  EXPECT_TRUE(Has(out, "Lumo app: read the login request of karvane100000001 from the general board: app_id "
                       "100000001, client_id 100000001, app_name \"lanebeat\", response_type token"))
      << out;
  EXPECT_TRUE(Has(out, "OpenApi::openLumoWithCommand: opened mlumoOpensdkSSoLogin://SSoLogin/karvane100000001/"
                       "com.karvane.karvane100000001?generalpastboard=1"))
      << out;
  EXPECT_TRUE(Has(out, "OpenApi::processMessage: a reply at karvane100000001://fwapp/lumo/0")) << out;
  EXPECT_TRUE(Has(said, "lumo POST /lumo/sso/authorize")) << said;
  EXPECT_TRUE(Has(said, "lumo GET /lumo/report/report")) << "the launch is reported\n" << said;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(said, m, std::regex("sdk /auth/getlogin_info/ .*getlogin_info lumo (lumo[0-9a-f]{16})")))
      << said;
  const std::string openId = m[1];
  EXPECT_TRUE(Has(said, "game login of lumo " + openId + ": token issued by the platform")) << said;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 0 -> 25")) << out;
  ExpectNoTokens(out);
  ExpectNoTokens(said);

  // The next run on the same data folder: the stored login, no app.
  const size_t before = said.size();
  lbtest::GameProcess again({"--script", scripts.Write("again.script",
                                                       "wait-stage 25 60000\nwait 3000\n"
                                                       "screenshot " + ScreenPath("lumo_login_restored.png") +
                                                           "\nquit\n")},
                            server.GamePort(), server.NotifyPort(), server.HttpPort(), game.DataDir());
  ASSERT_TRUE(again.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << again.Output() << server.Output();
  EXPECT_EQ(again.Stop(), 0) << again.Output();
  out = again.Output();
  said = server.Output().substr(before);
  EXPECT_TRUE(Has(said, "game login of lumo " + openId + ": token issued by the platform")) << said;
  EXPECT_FALSE(Has(said, "/lumo/sso/authorize")) << said;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 0 -> 25")) << out;
  ExpectNoTokens(out);
}

TEST(LumoLoginRoad, CancelledInTheAppTheLoginScreenStays) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  lbtest::GameProcess game({"--dev-apps", "lumo=cancel", "--script",
                            scripts.Write("lumo.script", LumoScript("wait 4000\n", ScreenPath("lumo_login_cancelled.png")))},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 90000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_TRUE(Has(out, "Lumo app: the player cancelled the login of karvane100000001")) << out;
  EXPECT_TRUE(Has(out, "OpenApi::processMessage: the player cancelled the login in the Lumo app")) << out;
  EXPECT_FALSE(Has(out, "Game::ChangeStage 0 -> 25")) << out;
  EXPECT_FALSE(Has(said, "/lumo/sso/authorize")) << said;
  EXPECT_FALSE(Has(said, "game login of")) << said;
}

}  // namespace
