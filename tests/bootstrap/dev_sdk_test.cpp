// The SDK calls the game itself never makes, walked by hand through the
// real programs: a guest logged in with the login screen's button, then
// feedback and the player's position at the local SDK server, each answer
// reaching the game's observer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

TEST(DevSdk, FeedbackAndThePositionReachTheSdkServerAndTheirAnswersTheGame) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  // The novice pages of a fresh data folder, the guest button, then the
  // tutorial's "Skip" to the main page, where the calls run.
  const std::string script =
      "wait-stage 0 30000\n"
      "wait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\n"
      "wait 900\npress Click\nwait 1500\npress BtnGuestMask\n"
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 30000\nwait 3000\n"
      "screenshot " + std::string(LANEBEAT_BINARY_DIR) + "/screens/dev_sdk_main_page.png\nquit\n";
  lbtest::GameProcess game({"--script", scripts.Write("dev_sdk.script", script), "--dev-sdk", "feedback:hello",
                            "--dev-sdk", "set-location", "--dev-sdk", "clear-location"},
                           server.GamePort(), server.NotifyPort(), server.HttpPort(), "",
                           "<key>LQLocation</key><string>31.2,121.5</string>");
  ASSERT_TRUE(game.WaitFor("MyLQObserver: OnLocationNotify", 120000)) << game.Output() << server.Output();
  ASSERT_TRUE(game.WaitFor("MyLQObserver: OnFeedbackNotify", 10000)) << game.Output();
  // The script ends the run after its picture of the main page.
  game.WaitForExit(60000);
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), sdk = server.Output();
  // The test's "LQLocation" follows the bundle's own: the last one counts,
  // and the log names the key given twice.
  EXPECT_NE(out.find("gives key LQLocation 2 times; the last value counts"), std::string::npos) << out;
  for (const char* path : {"/feedback/views/", "/relation/set_location/", "/relation/clear_location/"})
    EXPECT_NE(sdk.find(std::string("sdk ") + path + " sig ok body ok"), std::string::npos) << path << "\n" << sdk;
  EXPECT_NE(out.find("MyLQObserver: OnFeedbackNotify flag=0"), std::string::npos) << out;
  EXPECT_NE(out.find("MyLQObserver: OnGetLocationNotify flag=0 latitude=31.200000 longitude=121.500000"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("MyLQObserver: OnLocationNotify flag=0 persons=0"), std::string::npos) << out;
  EXPECT_NE(out.find("lanebeat: --dev-sdk feedback (5 bytes) -> true"), std::string::npos) << out;
  EXPECT_EQ(out.find("hello"), std::string::npos) << "the player's text stays out of the log";
  EXPECT_EQ(sdk.find("hello"), std::string::npos) << sdk;
}

}  // namespace
