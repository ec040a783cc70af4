// The desktop keyboard in the real game against the real local server,
// driven by the script's `key` command on the keyboard's own road:
// - hard charts played by keys alone, each key pressed and released at its
//   note's song time, chords, holds, slides and chains included, score the
//   chart's maximum;
// - Escape goes back or cancels as the back control in front would, and
//   does nothing on the main page; Escape or P pause a play;
// - Escape closes the main page's events list and takes the floor result's
//   way on; Return confirms a one-button alert;
// - Escape with a drop-down or a popup open closes it and stays on its
//   screen: every screen that has one.
//
// [SECTION] keys from a chart
// [SECTION] plays by keys
// [SECTION] the back key
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/chart_strokes.h"
#include "support/road_text.h"
#include "support/temp_dir.h"
#include "tools/chartpack/chart_text.h"

namespace {

using lbtest::Has;
using lbtest::Stroke;
using lbtest::StrokesOf;
using lbtest::kSkipTutorial;
using lbtest::ScreenPath;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// [SECTION] keys from a chart

// [SECTION] plays by keys

// The first judgements of the log that are not the best, to say where a
// play by keys went wrong.
std::string FirstMisses(const std::string& log) {
  std::string lines;
  int n = 0;
  for (size_t at = log.find("judge ordinal="); at != std::string::npos && n < 10;
       at = log.find("judge ordinal=", at + 1)) {
    const std::string line = log.substr(at, log.find('\n', at) - at);
    if (!Has(line, " final=0 ")) {
      lines += "  " + line + "\n";
      ++n;
    }
  }
  return lines;
}

struct KeyPlay {
  const char* name;
  const char* devPlay;
  std::string chartPath;
  std::vector<const char*> keys;  // the settings' defaults for its lanes
};

void PlayByKeys(const KeyPlay& p) {
  chartpack::Chart chart;
  std::string error;
  ASSERT_TRUE(chartpack::ParseChartText(lbtest::ReadFile(p.chartPath), chart, error)) << p.chartPath << ": " << error;
  const std::vector<Stroke> strokes = StrokesOf(chart, error);
  ASSERT_FALSE(strokes.empty()) << error;
  ASSERT_EQ(chart.lanes, static_cast<int>(p.keys.size()));

  std::string script = std::string(kSkipTutorial) + "wait-stage 2 60000\npress btnStart 20000\n";
  bool shot = false;
  for (const Stroke& k : strokes) {
    // One picture in the first seconds, while the keys show under the lanes.
    if (!shot && k.at >= 1500) {
      script += "screenshot " + ScreenPath(std::string("keys_") + p.name + ".png") + "\n";
      shot = true;
    }
    script += std::string("key ") + p.keys[static_cast<size_t>(k.lane)] + (k.down ? " down " : " up ") +
              std::to_string(k.at) + "\n";
  }
  script += "wait-stage 6 120000\nquit\n";

  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  lbtest::GameProcess game({"--dev-login", std::string("keys-") + p.name, "--dev-play", p.devPlay, "--device", "1",
                            "--script", dir.Write("keys.script", script)},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  // A song of two and a half minutes on the stepped clock; the bound only
  // stops a game that hangs. A play lost on the way is over at once.
  ASSERT_TRUE(game.WaitFor("Game::ChangeStage 2 -> ", 280000)) << server.Output();
  const bool result = game.WaitFor("Game::ChangeStage 2 -> 6", 1000);
  game.Stop();
  const std::string out = game.Output();
  ASSERT_TRUE(result) << "the play did not reach its result:\n" << FirstMisses(out);
  const size_t logged = out.find("PlayResult score=");
  ASSERT_NE(logged, std::string::npos) << out;
  long long score = -1, maxScore = -2;
  int g[6] = {};
  ASSERT_EQ(std::sscanf(out.c_str() + logged, "PlayResult score=%lld maxScore=%lld grades=%d,%d,%d,%d,%d,%d", &score,
                        &maxScore, &g[0], &g[1], &g[2], &g[3], &g[4], &g[5]),
            8);
  std::printf("%s by keys: %zu strokes, %s\n", p.name, strokes.size(),
              out.substr(logged, out.find('\n', logged) - logged).c_str());
  EXPECT_GT(score, 0);
  EXPECT_EQ(score, maxScore);
  EXPECT_EQ(g[1] + g[2] + g[3] + g[4] + g[5], 0)
      << "grades " << g[0] << "," << g[1] << "," << g[2] << "," << g[3] << "," << g[4] << "," << g[5] << "\n"
      << FirstMisses(out);
  // Every judgement once: the log's lines are the result's count.
  EXPECT_EQ(static_cast<int>(Count(out, "judge ordinal=")), g[0]);
  EXPECT_FALSE(Has(out, "judged at the frame's clock")) << "every key came with its own moment";
  EXPECT_GT(lbtest::ReadFile(ScreenPath(std::string("keys_") + p.name + ".png")).size(), 1000u);
}

TEST(KeyboardRoad, ShopWindowFourLanesHardByKeysScoresItsMaximum) {
  PlayByKeys({"shop_window_4k_hd", "6:4:2",
              std::string(LANEBEAT_BINARY_DIR) + "/placed_charts/shop_window/shop_window_4k_hd.chart",
              {"D", "F", "J", "K"}});
}

TEST(KeyboardRoad, NightLanesSixLanesHardByKeysScoresItsMaximum) {
  PlayByKeys({"night_lanes_6k_hd", "2:6:2",
              std::string(LANEBEAT_BINARY_DIR) + "/placed_charts/night_lanes/night_lanes_6k_hd.chart",
              {"S", "D", "F", "J", "K", "L"}});
}

// [SECTION] the back key

// Escape where a player meets it: an SDK alert over the main page, the
// main page itself and the settings over it, the floor start with its
// rules popup, song selection with its search box.
TEST(KeyboardRoad, EscapeCancelsOrGoesBackAndTheMainPageKeepsIt) {
  lbtest::LocalServerProcess server({"--floor-start", "4"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script = dir.Write(
      "escape.script",
      std::string(kSkipTutorial) +
          // The alert the SDK shows over the main page: its cancel.
          "wait-stage 25 60000\nwait-shown AHAlertCancel 10000\nwait 500\nkey Escape\nwait 800\n"
          // The main page: nothing, asked or done; the settings opened
          // over it close.
          "key Escape\nwait 800\nscreenshot " + ScreenPath("escape_main_page.png") +
          "\npress BtnSetting 5000\nwait 800\nkey Escape\nwait 800\nkey Escape\nwait 300\n"
          // The floor start: its rules popup closes, then back to the main page.
          "press BtnFloor 20000\nwait-stage 16 5000\nwait 2500\npress Button2\nwait 1500\n"
          "key Escape\nwait 800\nscreenshot " + ScreenPath("escape_floor_rules_closed.png") +
          "\nkey Escape\nwait-stage 25 5000\nwait 1500\n"
          // Song selection: Escape first closes the search box's keyboard,
          // then goes back to mode selection.
          "press BtnMore 20000\nwait-stage 4 20000\nwait 1000\npress PanelMode0 10000\nwait-stage 7 20000\n"
          "wait 1500\npress EditBoxSearch 10000\ntext Night\nkey Escape\nwait 300\n"
          "key Escape\nwait-stage 4 5000\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "escape-walker", "--script", script, "--dev-sdk", "show-alert:text"},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitForExit(180000)) << server.Output();
  const std::string out = game.Output();
  ASSERT_FALSE(Has(out, "ScriptRunner: script line")) << out;
  EXPECT_TRUE(Has(out, "keyboard: Escape presses AHAlertCancel on stage 25")) << out;
  EXPECT_TRUE(Has(out, "lanebeat: --dev-sdk show-alert: the cancel block ran")) << out;
  EXPECT_EQ(Count(out, "keyboard: Escape on stage 25: nothing to go back with"), 2u) << out;
  EXPECT_EQ(Count(out, "keyboard: Escape presses BtnBack on stage 25"), 1u) << "the settings closed" << out;
  EXPECT_TRUE(Has(out, "keyboard: Escape presses btnClose on stage 16")) << out;
  EXPECT_TRUE(Has(out, "keyboard: Escape presses btnBack on stage 16")) << out;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 16 -> 25")) << out;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 7 -> 4")) << out;
  // The search box's Escape was the box's: one back press on stage 7, the
  // screen's own back button.
  EXPECT_EQ(Count(out, "keyboard: Escape presses Button1 on stage 7"), 1u) << out;
  // Only the scripted changes (the tutorial's offer, the floor, the modes):
  // the main page's Escape went nowhere.
  EXPECT_EQ(Count(out, "Game::ChangeStage 25 -> "), 3u) << out;
}

// Escape closes what is in front wherever a player meets it: the main
// page's events list (through its own button: the page stays), then, after
// a floor played to its end, the guest's one-button alert of the result's
// ranks goes with Return and the result's way on with Escape.
TEST(KeyboardRoad, EscapeClosesTheEventsListAndLeavesTheFloorResultReturnConfirmsAnAlert) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script = dir.Write(
      "ways.script",
      std::string(kSkipTutorial) +
          "wait-stage 25 60000\nwait 1500\npress ButtonActivity 10000\nwait-shown ButtonSurvive 3000\nwait 300\n"
          "screenshot " + ScreenPath("keys_events_open.png") + "\nkey Escape\nwait 500\nkey Return\nwait 300\n"
          "press BtnFloor 20000\nwait-stage 16 5000\nwait 2500\npress StartBtn\nwait-stage 1 15000\n"
          "wait-stage 2 60000\npress btnStart 20000\nwait-stage 17 150000\nwait 4000\npress Button1 5000\n"
          "wait-shown btnConfirm 3000\nwait 300\nkey Return\nwait 500\nkey Escape\nwait-stage 16 10000\nwait 500\n"
          "quit\n");
  lbtest::GameProcess game({"--dev-login", "ways-walker", "--dev-autoplay", "--dev-frame-step", "17", "--script",
                            script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitForExit(240000)) << server.Output();
  const std::string out = game.Output();
  ASSERT_FALSE(Has(out, "ScriptRunner: script line")) << out;
  EXPECT_TRUE(Has(out, "keyboard: Escape presses ButtonActivity on stage 25")) << out;
  EXPECT_TRUE(Has(out, "keyboard: Return on stage 25: nothing to confirm")) << out;
  EXPECT_TRUE(Has(out, "keyboard: Return presses btnConfirm on stage 17")) << out;
  EXPECT_TRUE(Has(out, "keyboard: Escape presses ContiBtn on stage 17")) << out;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 17 -> 16")) << out;
  // The events list closed, not the page: the floor was the next stage.
  EXPECT_EQ(Count(out, "Game::ChangeStage 25 -> "), 2u) << "the tutorial's offer and the floor" << out;
}

// The game walked by `script` as `login` against a local server started
// with `serverArgs`: its log once it quit; a script that stopped fails.
std::string Walk(const std::vector<std::string>& serverArgs, const std::string& login, const std::string& script) {
  lbtest::LocalServerProcess server(serverArgs);
  if (!server.Ready()) {
    ADD_FAILURE() << server.Output();
    return "";
  }
  lbtest::TempDir dir;
  lbtest::GameProcess game({"--dev-login", login, "--script", dir.Write("walk.script", script)}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  EXPECT_TRUE(game.WaitForExit(180000)) << server.Output();
  const std::string out = game.Output();
  EXPECT_FALSE(Has(out, "ScriptRunner: script line")) << out;
  return out;
}

// Escape with a drop-down or a popup open closes it and the screen stays;
// the next Escape leaves. On the way to a song: the profile, energy and
// top-up popups over the main page (the top-up's alert first), the PaPa
// unlock popup of a new player's mode selection (its red X), song
// selection's "All songs" list (through its own button, as it opened).
TEST(KeyboardRoad, EscapeClosesThePopupsAndTheSongTypesListAndStays) {
  const std::string out = Walk(
      {}, "escape-opener",
      std::string(kSkipTutorial) +
          "wait-stage 25 60000\nwait 1500\n"
          "press pnlPlayer 5000\nwait-shown lblWeekFloorNumText 5000\nwait 500\nkey Escape\nwait 500\n"
          "press btnAddEnergy 5000\nwait 1000\nkey Escape\nwait 500\n"
          // The top-up over the page, and the guest's alert over it.
          "press btnAddCoin 5000\nwait-shown btnConfirm 5000\nwait 300\nkey Escape\nwait 500\nkey Escape\nwait 500\n"
          "press BtnMore 20000\nwait-stage 4 20000\nwait 1000\npress PanelMode3 5000\nwait-shown btnReceiveEnergy 3000\n"
          "wait 300\nscreenshot " + ScreenPath("keys_papa_unlock_open.png") + "\nkey Escape\nwait 500\n"
          "screenshot " + ScreenPath("keys_papa_unlock_closed.png") + "\n"
          "press PanelMode0 10000\nwait-stage 7 20000\nwait 1500\npress btnSongType 5000\nwait 800\n"
          "key Escape\nwait 800\n"
          "screenshot " + ScreenPath("keys_song_types_closed.png") + "\nkey Escape\nwait-stage 4 5000\nwait 500\nquit\n");
  EXPECT_EQ(Count(out, "keyboard: Escape presses btnClose on stage 25"), 3u) << "the profile, energy and top-up" << out;
  EXPECT_TRUE(Has(out, "keyboard: Escape presses btnConfirm on stage 25")) << "the guest's alert first" << out;
  EXPECT_EQ(Count(out, "Game::ChangeStage 25 -> "), 2u) << "the tutorial's offer and the modes only" << out;
  EXPECT_TRUE(Has(out, "keyboard: Escape presses Button5 on stage 4")) << out;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 4 -> 7")) << "the unlock popup closed, the modes stayed" << out;
  EXPECT_TRUE(Has(out, "keyboard: Escape presses btnSongType on stage 7")) << out;
  EXPECT_EQ(Count(out, "Game::ChangeStage 7 -> 4"), 1u) << "the second Escape, not the first" << out;
  EXPECT_TRUE(Has(out, "keyboard: Escape presses Button1 on stage 7")) << out;
}

// The guild screens' area lists: for a member the guild rank's; for a
// player without a guild the guild list's and the one of the new guild's
// popup over it (the list first, then the popup); the short floor's rules
// popup.
TEST(KeyboardRoad, EscapeClosesTheAreaListsAndTheRulesPopupAndStays) {
  const std::string member = Walk(
      {"--guild", "1001:3"}, "escape-member",
      std::string(kSkipTutorial) +
          "wait-stage 25 60000\nwait 1500\npress ButtonGuild 20000\nwait-stage 61 5000\nwait 1500\n"
          "press ButtonActivity\nwait 800\npress ButtonRank\nwait-stage 62 5000\nwait 1500\n"
          "press ButtonArea 5000\nwait 500\nkey Escape\nwait 500\nscreenshot " + ScreenPath("keys_guild_rank_areas_closed.png") +
          "\nkey Escape\nwait-stage 61 5000\nwait 500\nquit\n");
  EXPECT_TRUE(Has(member, "keyboard: Escape presses ButtonArea on stage 62")) << member;
  EXPECT_EQ(Count(member, "Game::ChangeStage 62 -> 61"), 1u) << member;
  EXPECT_TRUE(Has(member, "keyboard: Escape presses ButtonBack on stage 62")) << "the second Escape" << member;

  const std::string out = Walk(
      {}, "escape-guildless",
      std::string(kSkipTutorial) +
          "wait-stage 25 60000\nwait 1500\npress ButtonGuild 20000\nwait-stage 60 5000\nwait 1500\n"
          "press ButtonArea 5000\nwait 500\nscreenshot " + ScreenPath("keys_guild_areas_open.png") +
          "\nkey Escape\nwait 500\nscreenshot " + ScreenPath("keys_guild_areas_closed.png") +
          "\npress ButtonCreat 5000\nwait 800\npress ButtonArea 5000\nwait 500\nkey Escape\nwait 500\n"
          "screenshot " + ScreenPath("keys_guild_create_areas_closed.png") + "\nkey Escape\nwait 500\n"
          "key Escape\nwait-stage 25 5000\nwait 1000\n"
          "press BtnMore 20000\nwait-stage 4 5000\nwait 1000\npress PanelMode4 5000\nwait-stage 32 5000\n"
          "wait 2000\npress btnHelp 5000\nwait 500\nkey Escape\nwait 500\nscreenshot " + ScreenPath("keys_short_floor_rules_closed.png") +
          "\nquit\n");
  EXPECT_EQ(Count(out, "keyboard: Escape presses ButtonArea on stage 60"), 2u) << "the list's, then the popup's" << out;
  EXPECT_TRUE(Has(out, "keyboard: Escape presses ButtonClose on stage 60")) << "then the popup" << out;
  EXPECT_TRUE(Has(out, "keyboard: Escape presses ButtonBack on stage 60")) << out;
  EXPECT_EQ(Count(out, "Game::ChangeStage 60 -> 25"), 1u) << out;
  EXPECT_TRUE(Has(out, "keyboard: Escape presses Button1 on stage 32")) << out;
  EXPECT_FALSE(Has(out, "Game::ChangeStage 32 -> ")) << out;
}

// During a play P and Escape press the play screen's pause; over the pause
// popup Escape is its resume and P does nothing.
TEST(KeyboardRoad, EscapeOrPPausesAPlayAndEscapeResumesIt) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script = dir.Write(
      "pause.script", std::string(kSkipTutorial) +
                          "wait-stage 2 60000\npress btnStart 20000\nwait 5000\n"
                          "key P\nwait-shown Button1 3000\nwait 300\nscreenshot " + ScreenPath("keys_pause.png") +
                          "\nkey P\nwait 300\nkey Escape\nwait 4000\nkey Escape\nwait-shown Button1 3000\n"
                          "wait 300\nquit\n");
  lbtest::GameProcess game({"--dev-login", "pause-walker", "--dev-play", "2:4:0", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitForExit(120000)) << server.Output();
  const std::string out = game.Output();
  ASSERT_FALSE(Has(out, "ScriptRunner: script line")) << out;
  EXPECT_EQ(Count(out, "keyboard: P presses ButtonPause on stage 2"), 1u) << out;
  EXPECT_EQ(Count(out, "keyboard: Escape presses Button1 on stage 2"), 1u) << "resume" << out;
  EXPECT_EQ(Count(out, "keyboard: Escape presses ButtonPause on stage 2"), 1u) << out;
  EXPECT_FALSE(Has(out, "keyboard: P on stage 2")) << "P over the popup does nothing, silently";
}

}  // namespace
