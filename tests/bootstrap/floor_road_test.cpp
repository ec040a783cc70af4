// The floor start of the real game against the real local server, walked
// by a script: the main page's floor button, the floor with its cover over
// HTTP, a pass through its offer and its confirmation, then a start that
// spends an energy and goes through the loading to a play in play mode 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::Received;
using lbtest::ScreenPath;

// The script only drives the game. The checks come afterwards from both programs' output: the
// game's stage changes, the server's log lines and the fields of the requests it received.
TEST(FloorRoad, TheFloorsButtonPassAndStart) {
  // The player starts on floor 4 so that the pass has a known result: the server must first report
  // floor 4 and later a pass to floor 5, each with its own song cover.
  lbtest::LocalServerProcess server({"--dump", "--floor-start", "4"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"floor_start.png", "floor_start_passed.png"};
  // The pictures have fixed paths outside the temporary folder, so one left by an earlier run
  // would satisfy the size check at the end. Removing them first ties that check to this run.
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  // The stages in order are 11 with the tutorial's skip button, 25 the main page, 16 the floor, 1
  // the loading and 2 the play. Each wait-stage comes before the presses that need that stage's
  // buttons, and the number after a press limits how long the button may take to show.
  const std::string script = scripts.Write(
      "floor.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnFloor 20000\nwait-stage 16 5000\nwait 2500\nscreenshot " +
          ScreenPath("floor_start.png") +
          "\npress PassLevelBtn\nwait 1500\npress btnConfirm 5000\nwait 3000\nscreenshot " +
          ScreenPath("floor_start_passed.png") +
          "\npress StartBtn\nwait-stage 1 15000\nwait-stage 2 60000\npress btnStart 20000\nwait 6000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "floor-walker", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  // The script's quit leads to this line. Stopping the test here on failure matters because the
  // later checks need the output of a completed walk.
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  // The numbers on both sides of the arrow pin the route: the play must be entered from the
  // loading, and the loading from the floor.
  for (const char* step : {"Game::ChangeStage 25 -> 16", "Game::ChangeStage 16 -> 1", "Game::ChangeStage 1 -> 2"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  // Floor 4 holds Night Lanes, floor 5 First Light: both covers come over HTTP.
  EXPECT_TRUE(Has(dump, "localserver: floor 4 (node 1004, song 2, key 6)")) << dump;
  // The status is cut to its first two digits, so a 200 and a 206 both match while a 404 does not.
  EXPECT_TRUE(Has(dump, "http GET /res/song/night_lanes/night_lanes.jpg 20")) << dump;
  EXPECT_TRUE(Has(dump, "localserver: pass to floor 5")) << dump;
  EXPECT_TRUE(Has(dump, "http GET /res/song/first_light/first_light.jpg 20")) << dump;
  // The line break after the number keeps 377 from also matching a longer number such as 3770. The
  // offer and the pass are separate requests, and each is checked in its own text.
  const std::string offer = Received(dump, "subId 377\n"), pass = Received(dump, "subId 326\n");
  EXPECT_TRUE(Has(offer, "floorToken 4")) << offer;
  EXPECT_TRUE(Has(pass, "floorId 0")) << pass;
  // The play's start is looked up by msgId, where the floor requests above are looked up by subId.
  const std::string play = Received(dump, "msgId 107\n");
  EXPECT_TRUE(Has(play, "mode 1\n")) << play;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace

namespace {

TEST(FloorRoad, TheWaitingBoxOpensAndTheRulesShow) {
  // The start value names floor 6 and adds a box waiting on it, which puts the chest button on the
  // floor stage for the script to press.
  lbtest::LocalServerProcess server({"--dump", "--floor-start", "6:box"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const auto shots = {"reward_box_closed.png", "reward_box_open.png", "floor_rules.png"};
  for (const char* shot : shots) std::remove(ScreenPath(shot).c_str());
  // btnOpen is pressed twice: the first press opens the box, and after the 4000 wait the second
  // leaves for stage 16. The rules are opened from there with Button2, so that step depends on the
  // return having happened.
  const std::string script = scripts.Write(
      "box.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnFloor 20000\nwait-stage 16 5000\nwait 2500\npress btnGotoChestOpen 5000\nwait-stage 24 5000\n"
      "wait 1000\nscreenshot " +
          ScreenPath("reward_box_closed.png") + "\npress btnOpen\nwait 4000\nscreenshot " +
          ScreenPath("reward_box_open.png") + "\npress btnOpen 5000\nwait-stage 16 5000\nwait 2500\npress Button2\n" +
          "wait 1500\nscreenshot " + ScreenPath("floor_rules.png") + "\npress btnClose\nwait 500\nquit\n");
  lbtest::GameProcess game({"--dev-login", "box-opener", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 180000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 16 -> 24", "Game::ChangeStage 24 -> 16"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  // This is the game's side of the opening, the answer having arrived. The server's log line,
  // checked next, shows what was given.
  EXPECT_TRUE(Has(out, "Receive==MsgID_OpenFloorBox_Response")) << out;
  // The check that follows searches only from this line on, so the fetch of floor 6 made before
  // the opening cannot satisfy it. It also expects the line to end right after the key, with
  // nothing added about a box.
  EXPECT_TRUE(Has(dump, "localserver: box 0 opened: row 0, kind 1, value 50")) << dump;
  // The box no longer waits: the floor fetched again says so.
  EXPECT_TRUE(Has(dump.substr(dump.find("box 0 opened")), "localserver: floor 6 (node 1006, song 2, key 8)\n"))
      << dump;
  for (const char* shot : shots) EXPECT_GT(lbtest::ReadFile(ScreenPath(shot)).size(), 1000u) << shot;
}

}  // namespace

namespace {

// A floor played to its end: the result goes to the server, its answer
// rolls up, and the continue button leads to the next floor.
TEST(FloorRoad, AFinishedFloorReportsRollsAndGoesOn) {
  // With no start floor given, the player begins on floor 1, which is why the server must report
  // floor 2 after the pass.
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  std::remove(ScreenPath("floor_result.png").c_str());
  const std::string script = scripts.Write(
      "result.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnFloor 20000\nwait-stage 16 5000\nwait 2500\npress StartBtn\nwait-stage 1 15000\n"
      "wait-stage 2 60000\npress btnStart 20000\nwait-stage 17 150000\nwait 4000\nscreenshot " +
          ScreenPath("floor_result.png") + "\npress ContiBtn 5000\nwait-stage 16 10000\nwait 1000\nquit\n");
  // Autoplay plays the song, so the script needs no taps between btnStart and the result on stage
  // 17. It allows that stretch up to 150000, hence the longer limit of 240000 on the whole run.
  lbtest::GameProcess game({"--dev-login", "floor-player", "--dev-autoplay", "--dev-frame-step", "17",
                            "--device", "1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  for (const char* step : {"Game::ChangeStage 2 -> 17", "Game::ChangeStage 17 -> 16"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  // Subject 310 carries wins and losses alike, and gameOver tells them apart: 0 here, 1 in the
  // lost floor's test. Its playMode is a different field from the mode 1 found in message 107 when
  // a play starts.
  const std::string sent = Received(dump, "subId 310\n");
  EXPECT_TRUE(Has(sent, "gameOver 0")) << sent;
  EXPECT_TRUE(Has(sent, "playMode 0")) << sent;
  EXPECT_TRUE(Has(dump, "localserver: floor result passed")) << dump;
  EXPECT_TRUE(Has(dump, "now floor 2")) << dump;
  EXPECT_GT(lbtest::ReadFile(ScreenPath("floor_result.png")).size(), 1000u);
}

// A floor left untouched: the life runs out, the revive offer is turned
// down, the loss is reported and the game-over screen leads back.
TEST(FloorRoad, ALostFloorEndsOnTheGameOver) {
  lbtest::LocalServerProcess server({"--dump"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  std::remove(ScreenPath("floor_game_over.png").c_str());
  // Button1 is the refusal in the revive offer. Its limit of 120000 covers the time the life takes
  // to run out, since the offer shows only then. Stage 19 follows, and Button4 leads from it to
  // the floor.
  const std::string script = scripts.Write(
      "lost.script",
      "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
      "press BtnFloor 20000\nwait-stage 16 5000\nwait 2500\npress StartBtn\nwait-stage 1 15000\n"
      "wait-stage 2 60000\npress btnStart 20000\npress Button1 120000\nwait-stage 19 10000\nwait 3000\n"
      "screenshot " +
          ScreenPath("floor_game_over.png") + "\npress Button4 5000\nwait-stage 16 10000\nwait 1000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "floor-loser", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), dump = server.Output();
  // A lost play goes from 2 straight to 19, where a finished one goes to 17.
  for (const char* step : {"Game::ChangeStage 2 -> 19", "Game::ChangeStage 19 -> 16"})
    EXPECT_TRUE(Has(out, step)) << step << "\n" << out;
  const std::string sent = Received(dump, "subId 310\n");
  EXPECT_TRUE(Has(sent, "gameOver 1")) << sent;
  EXPECT_TRUE(Has(dump, "localserver: floor result lost")) << dump;
  EXPECT_GT(lbtest::ReadFile(ScreenPath("floor_game_over.png")).size(), 1000u);
}

}  // namespace
