// The daily rewards in the real game against the real local server, as a
// new player: the login answer carries the login-reward day and a reward
// not yet taken, and the main page fetches the day's tasks, answered from
// the rewards area; the daily stars popup takes a task's reward and goes
// to the quests by another task.
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;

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

// The first row's task is done (its reward is taken), the second's goes
// to the quests (its button's centre lies one 70-pixel row below the
// first's), where the complete quest's prize is taken. The player has done
// the first task and quest 9999 (a new player has done neither).
TEST(DailyRewardsRoad, TheDailyStarsPopupTakesARewardAndLeadsToTheQuests) {
  lbtest::TempDir dir;
  const std::string data = dir.path() + "/server";
  std::filesystem::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", data, std::filesystem::copy_options::recursive);
  dir.Write("server/rewards.txt",
            lbtest::ReadFile(data + "/rewards.txt") + "progress task 1 3\nprogress quest 9999 3\n");
  lbtest::LocalServerProcess server({"--dump", "--data", data});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string popup = ScreenPath("star_daily_road.png"), claimed = ScreenPath("star_daily_claimed_road.png"),
                    quests = ScreenPath("quests_from_tasks_road.png"), prized = ScreenPath("quest_prize_road.png");
  for (const std::string& shot : {popup, claimed, quests, prized}) std::remove(shot.c_str());
  const std::string script = dir.Write("tasks.script", "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\n"
                                                       "wait 1500\npress BtnDailyActivity 10000\n"
                                                       "wait-shown ButtonGoto 5000\nwait 2000\nscreenshot " +
                                                           popup +
                                                           "\npress ButtonGoto\nwait-shown btnConfirm 5000\n"
                                                           "wait 500\nscreenshot " +
                                                           claimed +
                                                           "\npress btnConfirm 5000\nwait 800\ntap 745 205\n"
                                                           "wait-stage 12 5000\nwait 1500\nscreenshot " +
                                                           quests +
                                                           "\npress btnReceivePrize\nwait 1500\nscreenshot " +
                                                           prized + "\npress btnBack\nwait-stage 25 5000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "task-doer", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"game received MsgID_ReceiveTaskReward_Request", "sent MsgID_ReceiveTaskReward_Response",
                           "localserver: http GET /res/icon/stardaily/1.png 2", "localserver: quest 9999 prize taken"})
    EXPECT_TRUE(Has(dump, step)) << step << "\n" << dump;
  for (const char* step : {"Game::ChangeStage 25 -> 12", "Game::ChangeStage 12 -> 25"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  for (const std::string& shot : {popup, claimed, quests, prized}) EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u) << shot;
}

}  // namespace
