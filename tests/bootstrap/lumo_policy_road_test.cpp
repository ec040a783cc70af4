// The Lumo login object's set-up through real programs: pressing the
// login screen's Lumo button makes the login object, which asks the local
// Lumo stand-in for its policy settings once, keeps the answer in
// Documents/RWSdkConfig.plist (readable by its owner only) and starts the
// second analytics SDK. The stand-in's answer switches statistics off, so
// the next run on the same data folder starts no analytics.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::ScreenPath;

// A fresh data folder pages through the tutorial pages first.
std::string LumoScript(bool tutorial, const std::string& shot) {
  std::string script = "wait-stage 0 30000\n";
  if (tutorial)
    script += "wait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\n"
              "wait 900\npress Click\n";
  return script + "wait 1500\npress BtnLumoLoginMask\nwait 3000\nscreenshot " + shot + "\nquit\n";
}

constexpr const char* kPolicyLine = "lumo GET /lumo/lumoconnectopen/openapi/policy_conf";

TEST(LumoPolicyRoad, TheLumoButtonAsksForThePolicyOnceAndItsAnswerHoldsInTheNextRun) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string shot = ScreenPath("lumo_policy_login.png");
  std::remove(shot.c_str());
  // The first run's data folder lives as long as its process object.
  lbtest::GameProcess game({"--script", scripts.Write("first.script", LumoScript(true, shot))}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  {
    const std::string dataDir = game.DataDir();
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    const std::string out = game.Output(), said = server.Output();
    EXPECT_EQ(Count(said, kPolicyLine), 1u) << said;
    EXPECT_NE(said.find(std::string(kPolicyLine) + " client_id=100000001"), std::string::npos) << said;
    EXPECT_NE(said.find("oauth_consumer_key(9)"), std::string::npos) << said;
    EXPECT_NE(out.find("RWDataReport: starting the analytics for LumoConnect"), std::string::npos) << out;
    EXPECT_NE(out.find("Zeda: started"), std::string::npos) << out;
    EXPECT_NE(out.find("Zeda: statistics off"), std::string::npos) << "the answer turned them off\n" << out;
    struct stat st {};
    ASSERT_EQ(::stat((dataDir + "/Documents/RWSdkConfig.plist").c_str(), &st), 0) << out;
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << out;
  }
  lbtest::GameProcess again(
      {"--script", scripts.Write("second.script", LumoScript(false, ScreenPath("lumo_policy_again.png")))},
      server.GamePort(), server.NotifyPort(), server.HttpPort(), game.DataDir());
  ASSERT_TRUE(again.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << again.Output();
  again.Stop();
  const std::string out = again.Output();
  EXPECT_NE(out.find("RWDataReport: the policy keeps the analytics off"), std::string::npos) << out;
  EXPECT_EQ(out.find("RWDataReport: starting the analytics"), std::string::npos) << out;
  EXPECT_EQ(Count(server.Output(), kPolicyLine), 2u) << "every login object asks again";
}

}  // namespace
