// The guest login as a player makes it, through real programs: the game
// presses the login screen's guest button, registers at the local SDK
// server, gets its pf values, and logs in to the game server with the
// token the SDK server issued; a second run on the same data folder logs
// the stored guest in again without a registration.
#include <gtest/gtest.h>

#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Pages through the tutorial of a fresh data folder when it shows, then
// presses the guest button and waits for the main page.
std::string GuestScript(bool tutorial) {
  std::string script = "wait-stage 0 30000\n";
  if (tutorial) script += "wait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 900\npress Click\n";
  return script + "wait 1500\npress BtnGuestMask\nwait-stage 25 60000\nwait 300\nquit\n";
}

TEST(GuestRoad, TheGuestButtonRegistersThenASecondRunLogsTheStoredGuestIn) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  // The first run's data folder lives as long as its process object.
  lbtest::GameProcess game({"--script", scripts.Write("first.script", GuestScript(true))}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("Game::ChangeStage 0 -> 25", 90000)) << game.Output() << server.Output();
  game.Stop();
  {
    const std::string out = game.Output(), sdk = server.Output();
    EXPECT_EQ(Count(sdk, "sdk /auth/guest_register/ sig ok body ok"), 1u) << sdk;
    EXPECT_EQ(Count(sdk, "sdk /auth/guest_login/"), 0u) << sdk;
    EXPECT_NE(sdk.find("sdk /auth/getlogin_info/ sig ok body ok"), std::string::npos) << sdk;
    EXPECT_NE(sdk.find("token issued by the SDK"), std::string::npos) << sdk;
    EXPECT_EQ(sdk.find("not issued"), std::string::npos) << sdk;
    EXPECT_EQ(Count(out, "LoginRet::Guest授权成功"), 1u) << out;
    EXPECT_NE(out.find("MsgID = 101"), std::string::npos) << out;
    // The SDK's own log lines go to the console too: no token, no pf key.
    EXPECT_EQ(out.find("gtok_"), std::string::npos) << out;
    EXPECT_EQ(out.find("pfk_"), std::string::npos) << out;
  }
  // A stored guest starts no login by itself: the button again.
  lbtest::GameProcess again({"--script", scripts.Write("second.script", GuestScript(false))}, server.GamePort(),
                            server.NotifyPort(), server.HttpPort(), game.DataDir());
  ASSERT_TRUE(again.WaitFor("Game::ChangeStage 0 -> 25", 90000)) << again.Output() << server.Output();
  again.Stop();
  const std::string sdk = server.Output();
  EXPECT_EQ(Count(sdk, "sdk /auth/guest_register/"), 1u) << "no second registration\n" << sdk;
  EXPECT_EQ(Count(sdk, "sdk /auth/guest_login/ sig ok body ok"), 1u) << sdk;
  EXPECT_EQ(Count(sdk, "token issued by the SDK"), 2u) << sdk;
  EXPECT_EQ(sdk.find("not issued"), std::string::npos) << sdk;
}

}  // namespace
