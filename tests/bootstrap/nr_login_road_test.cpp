// The NR login as a player makes it, through real programs: the login
// screen's NR button reaches the stand-in NR app (--dev-apps nr), which
// reads the request the game left on the pasteboard and answers with a
// one-use code from the local server's NR stand-in; the SDK server turns
// the code into the NR account and its tokens, and the game server sees a
// login of platform 1 with the token the platform issued. Refused, the
// login screen stays; without the app the adapter says it is missing.
#include <gtest/gtest.h>

#include <regex>
#include <vector>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;

// Pages through the tutorial of a fresh data folder, presses the NR
// button, then waits for `until` before a picture and the end. Without
// the app the button is not offered: the picture comes before the press.
std::string NrScript(const std::string& until, const std::string& shot, bool shotFirst = false) {
  const std::string picture = "screenshot " + shot + "\n";
  return "wait-stage 0 30000\n"
         "wait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\n"
         "wait 900\npress Click\nwait 1500\n" +
         (shotFirst ? picture : "") + "press BtnPalaverLoginMask\n" + until + (shotFirst ? "" : picture) + "quit\n";
}

TEST(NrLoginRoad, TheNrAppGrantsByEitherRoadAndTheGameEntersTheMainPage) {
  const struct {
    const char* apps;
    const char* board;
    const char* shot;
  } cases[] = {
      {"nr", "from the general board", "nr_login_main_page.png"},
      {"nr=old", "from \"natter_data\"", "nr_login_old_road_main_page.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.apps);
    lbtest::LocalServerProcess server;
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::TempDir scripts;
    const std::string shot = std::string(LANEBEAT_BINARY_DIR) + "/screens/" + c.shot;
    lbtest::GameProcess game(
        {"--dev-apps", c.apps, "--script", scripts.Write("nr.script", NrScript("wait-stage 25 60000\npress btnSkip 10000\nwait 1500\n", shot))},
        server.GamePort(), server.NotifyPort(), server.HttpPort());
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    const std::string out = game.Output(), said = server.Output();
    EXPECT_TRUE(Has(out, "NR app: read the request of nr0000000000000001 " + std::string(c.board) + ": command 1030"))
        << out;
    EXPECT_TRUE(Has(said, "nr /nr/oauth/code for nr0000000000000001: code 32 bytes -> 200")) << said;
    EXPECT_TRUE(Has(said, "sdk /auth/nrfirst_login/ sig ok body ok nrfirst_login: code 32 bytes taken")) << said;
    EXPECT_TRUE(std::regex_search(said, std::regex("game login of nr nr[0-9a-f]{16}: token issued by the platform")))
        << said;
    EXPECT_TRUE(Has(out, "Game::ChangeStage 0 -> 25")) << out;
    // Codes and tokens stay out of both programs' output.
    for (const std::string* text : {&out, &said}) {
      EXPECT_FALSE(std::regex_search(*text, std::regex("nrc[0-9a-f]{29}"))) << *text;
      EXPECT_FALSE(Has(*text, "nrat_")) << *text;
      EXPECT_FALSE(Has(*text, "nrrt_")) << *text;
    }
  }
}

// A stored NR login survives a restart of the server: the next start of
// the game has the SDK server check the stored tokens, which the server
// still knows, and logs in with them to the main page; the login screen
// is never shown again.
TEST(NrLoginRoad, AStoredLoginOutlivesARestartOfTheServer) {
  lbtest::TempDir state, scripts;
  lbtest::LocalServerProcess server({"--state", state.path()});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string shot = std::string(LANEBEAT_BINARY_DIR) + "/screens/nr_login_kept_main_page.png";
  std::remove(shot.c_str());
  // The game's data folder outlives its first run: the stored login is in it.
  const std::string dataDir = state.path() + "/game";
  {
    lbtest::GameProcess game(
        {"--dev-apps", "nr", "--script",
         scripts.Write("first.script", NrScript("wait-stage 25 60000\npress btnSkip 10000\nwait 1500\n", shot))},
        server.GamePort(), server.NotifyPort(), server.HttpPort(), dataDir);
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
  }
  std::smatch login;
  const std::string before = server.Output();
  ASSERT_TRUE(std::regex_search(before, login, std::regex("game login of nr (nr[0-9a-f]{16}): token issued"))) << before;
  const std::string openId = login[1];

  ASSERT_TRUE(server.Restart()) << server.Output();
  std::remove(shot.c_str());
  lbtest::GameProcess again({"--dev-apps", "nr", "--script",
                             scripts.Write("again.script", "wait-stage 25 60000\nwait 2500\nscreenshot " + shot +
                                                               "\nquit\n")},
                            server.GamePort(), server.NotifyPort(), server.HttpPort(), dataDir);
  ASSERT_TRUE(again.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << again.Output() << server.Output();
  EXPECT_EQ(again.Stop(), 0) << again.Output();
  const std::string out = again.Output(), said = server.Output();
  EXPECT_TRUE(Has(said, "sdk /auth/nrexpired_login/ sig ok body ok nrexpired_login: ")) << said;
  EXPECT_FALSE(Has(said, "not issued")) << said;
  EXPECT_TRUE(Has(said, "game login of nr " + openId + ": token issued by the platform")) << said;
  EXPECT_FALSE(Has(out, "could not be renewed or checked")) << out;
  EXPECT_FALSE(Has(said, "nrfirst_login")) << "no new login\n" << said;
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
  for (const std::string* text : {&out, &said}) {
    EXPECT_FALSE(Has(*text, "nrat_")) << *text;
    EXPECT_FALSE(Has(*text, "nrrt_")) << *text;
  }
}

TEST(NrLoginRoad, ARefusalKeepsTheLoginScreenAndWithoutTheAppItIsNotOffered) {
  const struct {
    std::vector<std::string> apps;
    const char* said;  // what the game's output tells
    const char* shot;
    int status;
  } cases[] = {
      {{"--dev-apps", "nr=deny"}, "NR app: the player refused the authorisation", "nr_login_refused.png", 0},
      {{}, "no visible control \"BtnPalaverLoginMask\"", "nr_login_no_app.png", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    lbtest::LocalServerProcess server;
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::TempDir scripts;
    const std::string shot = std::string(LANEBEAT_BINARY_DIR) + "/screens/" + c.shot;
    std::vector<std::string> args = c.apps;
    args.insert(args.end(),
                {"--script", scripts.Write("nr.script", NrScript("wait 4000\n", shot, c.status != 0))});
    lbtest::GameProcess game(args, server.GamePort(), server.NotifyPort(), server.HttpPort());
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 90000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), c.status) << game.Output();
    const std::string out = game.Output(), said = server.Output();
    EXPECT_TRUE(Has(out, c.said)) << out;
    EXPECT_FALSE(Has(out, "Game::ChangeStage 0 -> 25")) << out;
    EXPECT_FALSE(Has(said, "nrfirst_login")) << said;
    EXPECT_FALSE(Has(said, "game login of")) << said;
  }
}

}  // namespace
