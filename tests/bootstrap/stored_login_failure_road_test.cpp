// A stored login the SDK server will not renew or check, through the real
// game and the real local server: the player logs in with a platform app,
// quits, and starts again without the app while the server refuses the
// stored login. The game tries once, forgets the login, says so in one
// alert and leaves the login screen to the player, who can log in another
// way. Before, the game logged in again by itself, met the same refusal
// and went round without end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::ScreenPath;

struct Case {
  const char* name;
  const char* app;     // --dev-apps of the first run
  const char* button;  // the login screen's button of that platform
  const char* path;    // the SDK server's path of the renewal or check
  int refused;         // answers on that path refused (a second attempt would be refused too, or accepted)
  size_t calls;        // requests on that path in the second run (the guest login asks the same path once)
};

const Case kCases[] = {
    {"Nr", "nr", "BtnPalaverLoginMask", "/auth/nrexpired_login/", 4, 1},
    // The guest's login after it asks getlogin_info too: only the first
    // answer is refused, so a second try of the stored login would pass
    // and show as its game login.
    {"Lumo", "lumo", "BtnLumoLoginMask", "/auth/getlogin_info/", 1, 2},
};

class StoredLoginFailure : public ::testing::TestWithParam<Case> {};

TEST_P(StoredLoginFailure, OneTryOneAlertAndTheLoginScreenStaysUsable) {
  const Case& c = GetParam();
  lbtest::TempDir scripts;
  lbtest::LocalServerProcess firstServer;
  ASSERT_TRUE(firstServer.Ready()) << firstServer.Output();
  // Kept until the end: its data folder is the second run's.
  lbtest::GameProcess first(
      {"--dev-apps", c.app, "--script",
       scripts.Write("first.script",
                     "wait-stage 0 30000\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\n"
                     "wait 600\ntap 480 320\nwait 900\npress Click\nwait 1500\npress " +
                         std::string(c.button) + "\nwait-stage 25 60000\npress btnSkip 10000\nwait 1500\nquit\n")},
      firstServer.GamePort(), firstServer.NotifyPort(), firstServer.HttpPort());
  ASSERT_TRUE(first.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << first.Output() << firstServer.Output();
  ASSERT_EQ(first.Stop(), 0) << first.Output();
  ASSERT_NE(first.Output().find("Game::ChangeStage 0 -> 25"), std::string::npos) << first.Output();
  const std::string dataDir = first.DataDir();
  std::vector<std::string> serverArgs;
  for (int i = 0; i < c.refused; ++i) serverArgs.insert(serverArgs.end(), {"--sdk-answer", std::string(c.path) + "=500"});
  lbtest::LocalServerProcess server(serverArgs);
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string shot = ScreenPath(std::string("stored_login_refused_") + c.app + ".png");
  lbtest::GameProcess again({"--script", scripts.Write("again.script",
                                                       "wait-stage 0 30000\nwait 20000\nscreenshot " + shot +
                                                           "\npress btnConfirm 5000\nwait 500\n"
                                                           "press BtnGuestMask 5000\nwait-stage 25 60000\nquit\n")},
                            server.GamePort(), server.NotifyPort(), server.HttpPort(), dataDir);
  ASSERT_TRUE(again.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << again.Output() << server.Output();
  EXPECT_EQ(again.Stop(), 0) << again.Output();
  const std::string out = again.Output(), said = server.Output();
  const std::string before = out.substr(0, out.find("ScriptRunner: press BtnGuestMask"));
  EXPECT_EQ(Count(said, std::string("sdk ") + c.path), c.calls) << said;
  EXPECT_EQ(Count(said, "answered as asked -> 500"), 1u) << said;
  EXPECT_EQ(Count(before, "Alert: ["), 1u) << before;
  EXPECT_NE(before.find("Your saved sign-in has expired or could not be checked"), std::string::npos) << before;
  // Nothing logged in by itself: the only game login is the guest's.
  EXPECT_EQ(Count(before, "Game::ChangeStage 0 -> 0"), 1u) << before;
  EXPECT_EQ(Count(said, "game login of"), 1u) << said;
  EXPECT_NE(said.find("game login of guest"), std::string::npos) << said;
  EXPECT_NE(out.find("Game::ChangeStage 0 -> 25"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Platforms, StoredLoginFailure, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
