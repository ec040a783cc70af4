// The share cards and the winners in the real game against the real local
// server: a result that passed a player, its rank change's share button,
// the rank-change card under the share board and the picture written by
// the session button; the week's winners and a winner reward sent after
// the login, the summary in its winner kind and the reward after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/glview.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::ScreenPath;

// 25 -> 2 -> 6 -> 28 -> the card and its board -> 28 -> 6.
TEST(ShareCardsRoad, TheRankChangeIsSharedAsItsCard) {
  lbtest::TempDir data;
  lbtest::ServerDataWith(data, "ranks.txt", lbtest::RanksAPlayPasses());
  lbtest::LocalServerProcess server({"--data", data.path(), "--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string shot = ScreenPath("rank_change_share_road.png");
  std::remove(shot.c_str());
  const std::string script = dir.Write("rank_change_share.script",
                                       "wait-stage 11 60000\npress btnSkip 10000\n"
                                       "wait-stage 2 60000\npress btnStart 20000\n"
                                       "wait-stage 28 150000\nwait 2500\n"
                                       "press ShareBtn 5000\n"
                                       "wait-shown PanelShare 5000\nwait 1600\n"
                                       "screenshot " + shot + "\n"
                                       "press ButtonSession 5000\nwait 500\n"
                                       "press ButtonClose 5000\nwait 300\n"
                                       "press btnClose 5000\nwait-stage 6 10000\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "card-sharer", "--dev-platform", "2", "--dev-play", "1:4:0",
                            "--dev-autoplay", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 200000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  const std::string line = "share: 118 to session on platform 2: ";
  const size_t at = out.find(line);
  ASSERT_NE(at, std::string::npos) << out;
  const std::string path = out.substr(at + line.size(), out.find('\n', at) - at - line.size());
  lb::FrameImage picture;
  ASSERT_TRUE(lb::ReadPng(path, &picture)) << path;
  EXPECT_EQ(picture.width, 960);
  EXPECT_TRUE(lb::WritePng(ScreenPath("rank_change_share_written.png"), picture));
  EXPECT_NE(out.find("Game::ChangeStage 28 -> 6", at), std::string::npos) << out;
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
}

// 11 -> 25 with the winners (416) and a reward (415) after the login: the
// summary in its winner kind, then the reward once it is closed.
TEST(ShareCardsRoad, TheWeeksWinnersAndTheRewardAfterTheLogin) {
  lbtest::TempDir dir;
  const std::string after = dir.Write("after.txt", "winners\nwinner-reward 300\n");
  lbtest::LocalServerProcess server({"--after-login", after, "--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string summary = ScreenPath("winners_road.png"), reward = ScreenPath("winner_reward_road.png");
  std::remove(summary.c_str());
  std::remove(reward.c_str());
  const std::string script = dir.Write("winners.script",
                                       "wait-stage 25 60000\nwait-shown btnOnceMore 10000\nwait 500\n"
                                       "screenshot " + summary + "\n"
                                       "press btnOnceMore 5000\nwait-shown PictureTrophy 5000\nwait 300\n"
                                       "screenshot " + reward + "\n"
                                       "press btnOnceMore 5000\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "winner-watcher", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  EXPECT_NE(out.find("WinnerRewardPop::HanderMessage...5 winners, own rank 7"), std::string::npos) << out;
  EXPECT_NE(out.find("WinnerRewardPop::HanderMessage...reward 300 waits"), std::string::npos) << out;
  EXPECT_GT(lbtest::ReadFile(summary).size(), 1000u);
  EXPECT_GT(lbtest::ReadFile(reward).size(), 1000u);
}

}  // namespace
