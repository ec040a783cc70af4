// A first start as a new player meets it: a fresh data folder and the local
// server up (its push server too). What comes a moment later (the user
// settings, the digest list, a table no one ships) is not a failure, so
// the log holds no line that alarms: none with the word "Error" or
// "failed", nor "!!!!". (The socket's "fdError" is the name of a set.)
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

// Lines that do report a failure, and why it is this machine's.
const char* const kMachineFailures[] = {
    // The push SDK reads the address of the interface "en0", which a Linux
    // machine does not have.
    "Error: if_nametoindex failure",
};

TEST(HealthyStartRoad, AFirstStartToTheMainPageLogsNoAlarm) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string script = scripts.Write(
      "first.script", std::string(lbtest::kSkipTutorial) + "wait-stage 25 60000\nwait-quiet 30 30000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "first-start", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort(), "",
                           "<key>HVPushServer</key><string>127.0.0.1:" + std::to_string(server.PushPort()) +
                               "</string>");
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  // The road really went through what a first start fetches.
  for (const char* step : {"UserConfig::Load no UserConfig.xml yet", "GameConfig::CheckMD5List no ",
                           "Game::ChangeStage 11 -> 25"})
    EXPECT_TRUE(lbtest::Has(out, step)) << step << "\n" << out;
  const std::regex alarm(R"(\bError\b|\bfailed\b|!!!!)");
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (!std::regex_search(line, alarm)) continue;
    bool known = false;
    for (const char* failure : kMachineFailures) known = known || line == failure;
    EXPECT_TRUE(known) << "an alarming line on a healthy start: " << line;
  }
}

}  // namespace
