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
