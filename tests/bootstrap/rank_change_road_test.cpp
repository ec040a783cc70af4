// The rank change in the real game against the real local server: a
// key-mode result whose rank notice (216) names a passed player goes on to
// the rank change once the score has rolled; the challenge goes to that
// player (361 -> 362) and its answer's alert is confirmed; close returns to
// the result.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Received;
using lbtest::ScreenPath;

// 25 -> 2 -> 6 -> 28 -> 6.
TEST(RankChangeRoad, AResultThatPassedAPlayerShowsTheChangeChallengesAndReturns) {
  lbtest::TempDir data;
  lbtest::ServerDataWith(data, "ranks.txt", lbtest::RanksAPlayPasses());
  lbtest::LocalServerProcess server({"--data", data.path(), "--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shot = ScreenPath("rank_change_road.png");
  std::remove(shot.c_str());
  const std::string script = dir.Write("rank_change.script",
                                       "wait-stage 11 60000\npress btnSkip 10000\n"
                                       "wait-stage 2 60000\n"
                                       "press btnStart 20000\n"
                                       "wait-stage 28 150000\n"
                                       "wait 2500\n"
                                       "screenshot " + shot + "\n"
                                       "press btnShare 5000\n"
                                       "press btnConfirm 10000\n"
                                       "wait 300\n"
                                       "press btnClose 5000\n"
                                       "wait-stage 6 10000\n"
                                       "wait 500\n"
                                       "quit\n");
  // A guest has no friends to pass: the player logs in on a platform.
  lbtest::GameProcess game({"--dev-login", "rank-changer", "--dev-platform", "2", "--dev-play", "1:4:0",
                            "--dev-autoplay", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 200000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  const size_t in = out.find("Game::ChangeStage 6 -> 28");
  ASSERT_NE(in, std::string::npos) << out;
  EXPECT_NE(out.find("Game::ChangeStage 28 -> 6", in), std::string::npos) << out;
  EXPECT_NE(dump.find("localserver: song rank 1 (was 0), past rank-player-1"), std::string::npos) << dump;
  const std::string challenge = Received(dump, "subId 361\n");
  ASSERT_FALSE(challenge.empty()) << dump;
  EXPECT_NE(challenge.find("rank-player-1"), std::string::npos) << challenge;
  EXPECT_NE(challenge.find("kind 2\n"), std::string::npos) << challenge;
  EXPECT_NE(dump.find("localserver: challenge of type 2 to rank-player-1"), std::string::npos) << dump;
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << "the rank change's picture";
}

}  // namespace
