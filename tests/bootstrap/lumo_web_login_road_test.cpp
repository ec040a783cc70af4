// The Lumo login without the Lumo app, through real programs: the login
// screen's Lumo button opens the platform's OAuth page in the SDK's page
// window; the local server's page answers with the redirect that carries
// the token, which the page window catches; the SDK server and the game
// server accept the platform's token and the game reaches the main page.
// The page cancelled by the player, or closed with its close button, leaves the
// login screen.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;

// A fresh data folder pages through the tutorial first; then the Lumo
// button, `until`, the picture and the end.
std::string LumoScript(const std::string& until, const std::string& shot) {
  return "wait-stage 0 30000\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\n"
         "tap 480 320\nwait 900\npress Click\nwait 1500\npress BtnLumoLoginMask\n" +
         until + "screenshot " + shot + "\nquit\n";
}

void ExpectNoTokens(const std::string& text) {
  for (const char* prefix : {"lumoat_", "lumopt_", "lumoet_"}) EXPECT_FALSE(Has(text, prefix)) << prefix << "\n" << text;
}

TEST(LumoWebLoginRoad, ThePageRedirectsWithATokenAndTheGameLogsIn) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  lbtest::GameProcess game(
      {"--script", scripts.Write("lumo.script", LumoScript("wait-stage 25 60000\npress btnSkip 10000\nwait 1500\n",
                                                           ScreenPath("lumo_web_login_main_page.png")))},
      server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_TRUE(Has(out, "RWLoginViewKit::openWithExtraParams: the login page for app 100000001")) << out;
  EXPECT_TRUE(Has(said, "lumo GET /lumo/oauth2.0/m_authorize")) << said;
  EXPECT_TRUE(Has(out, "RWLoginViewKit: the page's redirect carries a token")) << out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(said, m, std::regex("sdk /auth/getlogin_info/ .*getlogin_info lumo (lumo[0-9a-f]{16})")))
      << said;
  const std::string openId = m[1];
  EXPECT_TRUE(Has(out, "KarvaneOAuth: the Lumo web login")) << out;
  EXPECT_TRUE(Has(said, "game login of lumo " + openId + ": token issued by the platform")) << said;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 0 -> 25")) << out;
  EXPECT_FALSE(Has(said, "/lumo/sso/authorize")) << said;
  ExpectNoTokens(out);
  ExpectNoTokens(said);
}

TEST(LumoWebLoginRoad, CancelledOnThePageTheLoginScreenStays) {
  lbtest::LocalServerProcess server({"--lumo-page", "cancel"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  lbtest::GameProcess game(
      {"--script", scripts.Write("lumo.script", LumoScript("wait 4000\n", ScreenPath("lumo_web_login_cancelled.png")))},
      server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 90000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_TRUE(Has(said, "lumo GET /lumo/oauth2.0/m_authorize")) << said;
  EXPECT_TRUE(Has(out, "RWLoginViewKit: the player cancelled on the login page")) << out;
  EXPECT_TRUE(Has(out, "ended by the player")) << out;
  EXPECT_FALSE(Has(out, "Game::ChangeStage 0 -> 25")) << out;
  EXPECT_FALSE(Has(said, "game login of")) << said;
}

TEST(LumoWebLoginRoad, ThePageWindowStaysUpUntilClosed) {
  lbtest::LocalServerProcess server({"--lumo-page", "page"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  lbtest::GameProcess game(
      {"--script",
       scripts.Write("lumo.script", LumoScript("wait 2500\nscreenshot " + ScreenPath("lumo_web_login_page.png") +
                                                   "\npress btnLumoWebClose\nwait 1500\n",
                                               ScreenPath("lumo_web_login_closed.png")))},
      server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 90000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_TRUE(Has(said, "the page waits for the player -> 200")) << said;
  EXPECT_TRUE(Has(out, "ended by the player")) << out;
  EXPECT_FALSE(Has(out, "Game::ChangeStage 0 -> 25")) << out;
}

// Quitting while the page is up: the window, its page and the login's
// watch go with the game, and the game ends cleanly.
TEST(LumoWebLoginRoad, QuittingWithThePageUpEndsCleanly) {
  lbtest::LocalServerProcess server({"--lumo-page", "page"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  lbtest::GameProcess game(
      {"--script", scripts.Write("lumo.script", LumoScript("wait 2500\n", ScreenPath("lumo_web_login_quit.png")))},
      server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 90000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  EXPECT_TRUE(Has(server.Output(), "the page waits for the player -> 200")) << server.Output();
}

}  // namespace
