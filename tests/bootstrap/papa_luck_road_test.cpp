// The random luck after a won PaPa song, in the real game against the real
// local server: from the PaPa panel to the song's information, its start,
// the play with the autoplay, the luck window at the song's end, a draw
// paid with gold, the light stopping on the reward and the continue button
// to the summary; a refused draw, whose window offers draw and skip again;
// a draw whose answer is lost, drawn and paid once through Retry; and the
// PaPa tutorial's pointing hands.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/account_parts.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::ScreenPath;

// From a fresh data folder: the main page's tutorial skipped, the PaPa
// panel unlocked and chosen, the PaPa tutorial skipped, the first song's
// information, its start, the item page's start.
const std::string kToThePlay = std::string(lbtest::kToThePaPaPanel) +
    "wait-stage 34 5000\n"
    "wait-stage 11 5000\nwait 500\npress btnSkip 10000\nwait-stage 34 5000\nwait 1500\n"
    "press btnSelection 5000\nwait-stage 38 5000\nwait 1000\n"
    "press BtnStart 5000\nwait-stage 33 60000\npress btnStart 20000\n";

// The built server data with a player whose gold pays the PaPa mode's
// unlock (1000) and still a draw (300).
std::string RichData(lbtest::TempDir& dir) {
  const std::string data = dir.path() + "/server";
  std::filesystem::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", data, std::filesystem::copy_options::recursive);
  dir.Write("server/player.txt", "balance 0 2500\nbalance 1 35\nbalance 2 500\nenergy 5\n");
  return data;
}

// Where each of the received requests first shows in the server's dump.
size_t Received(const std::string& said, const char* name) {
  return said.find(std::string("received ") + name);
}

TEST(PaPaLuckRoad, ADrawAfterTheSongShowsItsRewardThenTheSummary) {
  lbtest::TempDir data;
  lbtest::LocalServerProcess server({"--dump", "--data", RichData(data)});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string window = ScreenPath("walk_papa_luck.png");
  const std::string reward = ScreenPath("walk_papa_luck_reward.png");
  for (const std::string& f : {window, reward}) std::remove(f.c_str());
  const std::string script = scripts.Write(
      "luck.script", kToThePlay +
                         "press btnShare 120000\nwait 300\nscreenshot " + window + "\n"
                         "wait 3500\nscreenshot " + reward + "\n"
                         "press Button1 5000\nwait-stage 37 10000\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "luck-walker", "--dev-autoplay", "--dev-frame-step", "17",
                            "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  EXPECT_NE(out.find("Game::ChangeStage 33 -> 37"), std::string::npos) << out;
  const std::string said = server.Output();
  const size_t report = Received(said, "MsgID_PaPaReport_Request");
  const size_t draw = Received(said, "MsgID_PaPaRandomLuck_Request");
  const size_t result = Received(said, "MsgID_PaPaResult_Request");
  ASSERT_NE(report, std::string::npos) << said;
  ASSERT_NE(draw, std::string::npos) << said;
  ASSERT_NE(result, std::string::npos) << said;
  EXPECT_LT(report, draw);
  EXPECT_LT(draw, result);
  EXPECT_NE(said.find("localserver: PaPa draw gives reward 5"), std::string::npos) << said;
  EXPECT_GT(lbtest::ReadFile(window).size(), 1000u);
  EXPECT_GT(lbtest::ReadFile(reward).size(), 1000u);
}

// --answer 409=1008: the draw is refused; the alert's cancel leaves the
// window with its draw and skip buttons, and the skip goes on.
TEST(PaPaLuckRoad, ARefusedDrawOffersTheButtonsAgain) {
  lbtest::TempDir data;
  lbtest::LocalServerProcess server({"--dump", "--answer", "409=1008", "--data", RichData(data)});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string shot = ScreenPath("walk_papa_luck_refused.png");
  std::remove(shot.c_str());
  const std::string script = scripts.Write(
      "luck_refused.script", kToThePlay +
                                 "press btnShare 120000\npress btnCancel 10000\nwait 300\nscreenshot " + shot + "\n"
                                 "press btnOpenEx 5000\nwait-stage 37 10000\nwait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "luck-refused", "--dev-autoplay", "--dev-frame-step", "17",
                            "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  EXPECT_NE(game.Output().find("Game::ChangeStage 33 -> 37"), std::string::npos) << game.Output();
  const std::string said = server.Output();
  EXPECT_NE(said.find("answering with result 1008"), std::string::npos) << said;
  EXPECT_NE(Received(said, "MsgID_PaPaResult_Request"), std::string::npos) << said;
  EXPECT_GT(lbtest::ReadFile(shot).size(), 1000u);
}

// The draw's answer is made and kept, never sent: its wait runs out into
// the reconnect prompt, Retry logs in again and sends the draw again with
// its serial, and the server answers with the first draw. The light stops
// on that draw's reward, and the account paid one draw: with no result
// bonus and the draws giving two luck charms first, 300 gold then,
// 2500 - 1000 (the PaPa mode) - 300 gold and two charms; a second draw
// would have been paid with a charm and won 300 gold.
TEST(PaPaLuckRoad, ADrawWhoseAnswerIsLostIsDrawnOnceThroughRetry) {
  lbtest::TempDir data, dir;
  const std::string serverData = RichData(data);
  std::string papa = lbtest::ReadFile(serverData + "/papa.txt"), kept;
  for (size_t at = 0; at < papa.size();) {
    const size_t end = papa.find('\n', at);
    const std::string line = papa.substr(at, end - at);
    if (line.rfind("luck ", 0) != 0 && line.rfind("result-bonus ", 0) != 0) kept += line + "\n";
    at = end == std::string::npos ? papa.size() : end + 1;
  }
  data.Write("server/papa.txt", kept + "luck 9 121 2\nluck 5 1 300\nresult-bonus 0 0 0\n");
  const std::string state = dir.path() + "/state", player = "luck-retry";
  lbtest::LocalServerProcess server({"--dump", "--data", serverData, "--state", state, "--drop-answer", "409"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string prompt = ScreenPath("walk_papa_luck_lost_prompt.png");
  const std::string reward = ScreenPath("walk_papa_luck_lost_reward.png");
  for (const std::string& f : {prompt, reward}) std::remove(f.c_str());
  const std::string script = dir.Write(
      "luck_retry.script", kToThePlay +
                               "press btnShare 120000\nwait-shown btnOK 30000\nwait 300\nscreenshot " + prompt +
                               "\npress btnOK 5000\nwait-shown Button1 30000\nwait 3000\nscreenshot " + reward +
                               "\npress Button1 5000\nwait-stage 37 10000\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", player, "--dev-autoplay", "--dev-frame-step", "17", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  EXPECT_NE(out.find("Game::ChangeStage 33 -> 37"), std::string::npos) << out;
  EXPECT_NE(out.find(lbtest::kReconnectPrompt), std::string::npos) << out;
  EXPECT_NE(said.find("sent again: its first answer again"), std::string::npos) << said;
  const auto account = lbtest::AccountOf(state, player);
  ASSERT_TRUE(account.count("wallet") && account.count("items")) << said;
  long long gold = -1, charms = 0;
  for (const auto& pair : account.at("wallet").at("balances"))
    if (pair.at(0) == 0) gold = pair.at(1).get<long long>();
  for (const auto& pair : account.at("items").at("items"))
    if (pair.at(0) == 121) charms = pair.at(1).get<long long>();
  EXPECT_EQ(gold, 2500 - 1000 - 300) << said;
  EXPECT_EQ(charms, 2) << said;
  EXPECT_GT(lbtest::ReadFile(prompt).size(), 1000u);
  EXPECT_GT(lbtest::ReadFile(reward).size(), 1000u);
}

// The PaPa tutorial's first visit: its play shows the tap hand just before
// the first tap and the hold hand through the first hold.
TEST(PaPaLuckRoad, TheTutorialsHandsShowWhereToTouch) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string tap = ScreenPath("walk_papa_tutorial_tap_hand.png");
  const std::string hold = ScreenPath("walk_papa_tutorial_hold_hand.png");
  for (const std::string& f : {tap, hold}) std::remove(f.c_str());
  const std::string script = scripts.Write(
      "hands.script",
      std::string(lbtest::kToThePaPaPanel) + "wait-stage 11 10000\nwait 500\n"
      "press btnStartLearn 5000\npress btnGoNext 5000\npress btnGoNext 5000\n"
      "wait-stage 33 60000\nwait 2300\nscreenshot " + tap + "\n"
      "wait 24500\nscreenshot " + hold + "\nquit\n");
  lbtest::GameProcess game({"--dev-login", "hand-watcher", "--dev-frame-step", "17", "--script",
                            script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  EXPECT_NE(game.Output().find("Game::ChangeStage 35 -> 33"), std::string::npos) << game.Output();
  EXPECT_GT(lbtest::ReadFile(tap).size(), 1000u);
  EXPECT_GT(lbtest::ReadFile(hold).size(), 1000u);
}

}  // namespace
