// The daily rewards in the real game against the real local server, as a
// new player: the login answer carries the login-reward day and a reward
// not yet taken, and the main page fetches the day's tasks, answered from
// the rewards area.
#include <gtest/gtest.h>

#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

TEST(DailyRewardsRoad, ANewPlayersLoginRewardAndDailyTasks) {
  lbtest::TempDir dir;
  lbtest::LocalServerProcess server({"--dump", "--login-reward"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string script =
      dir.Write("daily.script", "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 2000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "star-gatherer", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string dump = server.Output();
  EXPECT_TRUE(Has(dump, "localserver: login reward day 1 unclaimed, star mall period 1")) << dump;
  for (const char* step : {"game received MsgID_FetchStarDaily_Request", "sent MsgID_FetchStarDaily_Response"})
    EXPECT_TRUE(Has(dump, step)) << step << "\n" << dump;
}

}  // namespace
