// A URL of the game's schemes handed to the running game, as the desktop's
// URL-scheme handler does: it reaches the game's own SDK observer, and the
// token it carries stays out of the game's output.
#include <gtest/gtest.h>

#include <string>

#include "support/game_process.h"

namespace {

TEST(OpenUrl, ALumoWakeUpReachesTheGamesObserver) {
  lbtest::GameProcess game({"--open-url", "Lumo100000001://wake?user_openid=woken-player&atoken=url-sekrit"});
  ASSERT_TRUE(game.WaitFor("OnWakeupNotify")) << game.Output();
  ASSERT_TRUE(game.WaitFor("--open-url handed to the game SDK")) << game.Output();
  EXPECT_EQ(game.Stop(), 0);
  const std::string out = game.Output();
  EXPECT_NE(out.find("MyLQObserver::OnWakeupNotify.platform===2 oepnid=woken-player"), std::string::npos) << out;
  EXPECT_LT(out.find("start-up: first frame"), out.find("OnWakeupNotify")) << "after the first frame";
  EXPECT_EQ(out.find("sekrit"), std::string::npos) << out;
}

}  // namespace

namespace {

TEST(OpenUrl, ControlBytesInTheOpenIdStayInOneEscapedLogLine) {
  lbtest::GameProcess game(
      {"--open-url", "Lumo100000001://wake?user_openid=abc\nAlert: [fake] \x1b[31mred\x07&media=m"});
  ASSERT_TRUE(game.WaitFor("--open-url handed to the game SDK")) << game.Output();
  game.Stop();
  const std::string out = game.Output();
  EXPECT_NE(out.find("MyLQObserver::OnWakeupNotify.platform===2 oepnid=abc\\nAlert: [fake] \\x1b[31mred\\x07\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("\nAlert: [fake]"), std::string::npos) << "no line of its own";
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  EXPECT_EQ(out.find('\x07'), std::string::npos);
}

TEST(OpenUrl, OnlyAPlatformsOwnUrlChangesTheStoredPlatform) {
  struct Case {
    const char* url;
    bool stored;
  };
  // (A wake-up with an open id would start a Lumo login, which forgets the
  // stored platform again: the control case carries none.)
  const Case cases[] = {
      {"https://other.example/?x=lumo_m&user_openid=zzz", false},
      {"Lumo100000001://wake?x=lumo_m", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    lbtest::GameProcess game({"--open-url", c.url});
    ASSERT_TRUE(game.WaitFor("--open-url handed to the game SDK")) << game.Output();
    EXPECT_EQ(game.Stop(), 0);
    const std::string defaults = lbtest::ReadFile(game.DataDir() + "/Library/Preferences/defaults.json");
    EXPECT_EQ(defaults.find("LQ_PlatformId") != std::string::npos, c.stored) << defaults;
  }
}

}  // namespace
