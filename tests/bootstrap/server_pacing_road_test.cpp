// A stepped game that waits on the game server keeps to real time, so the
// game's own waits (a script's, a screen's) never run out before a busy
// server could answer; and it keeps to it for at most 2 s, so a request the
// server never answers does not hold the run to real time. The local server
// leaves a guild application unanswered (`--ignore 504`; the game sets no
// time-out of its own on it); each frame is 100 ms of the game's clock; the
// script takes a picture just before the press and one 1.5 s of that clock
// after it, and quits 30 s after it. The held stretch is read from the two
// pictures' times, both written by the game: a test process starved on a
// busy machine sees the press late, which would shorten what it measures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

double SecondsSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

TEST(ServerPacingRoad, AnUnansweredRequestHoldsTheSteppedClockToRealTimeForAtMostTwoSeconds) {
  lbtest::LocalServerProcess server({"--dump", "--ignore", "504"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string before = dir.path() + "/before_the_press.png";
  const std::string shot = dir.path() + "/after_the_press.png";
  const std::string script = dir.Write(
      "pacing.script", "wait-stage 25 60000\nwait 1500\npress ButtonGuild 20000\nwait-stage 60 5000\nwait 1500\n"
                       "press LabelName 5000\nwait 300\nscreenshot " + before + "\npress ButtonApply\nwait 1500\nscreenshot " +
                           shot + "\nwait 28500\nquit\n");
  // The tutorial was seen: the main page comes at once.
  dir.Write("data/Documents/publicconfig.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><PublicConfig><IsLearn value=\"True\"/></PublicConfig>");
  lbtest::GameProcess game({"--dev-login", "pacing-player", "--dev-frame-step", "100", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort(), dir.path() + "/data");
  ASSERT_TRUE(game.WaitFor("ScriptRunner: press ButtonApply", 120000)) << game.Output() << server.Output();
  const auto pressed = std::chrono::steady_clock::now();
  // Bounded only so a stuck game fails.
  while (!std::filesystem::exists(shot) && game.Running() && SecondsSince(pressed) < 60) ::usleep(10000);
  ASSERT_TRUE(std::filesystem::exists(shot)) << game.Output();
  ASSERT_TRUE(std::filesystem::exists(before)) << game.Output();
  const double held =
      std::chrono::duration<double>(std::filesystem::last_write_time(shot) - std::filesystem::last_write_time(before))
          .count();
  const auto pictured = std::chrono::steady_clock::now();
  ASSERT_TRUE(game.WaitForExit(60000));
  const double free = SecondsSince(pictured);
  std::printf("the press to the picture: %.2f s of real time; the picture to the exit: %.2f s\n", held, free);
  EXPECT_NE(server.Output().find("received MsgID_GuildApply_Request"), std::string::npos) << server.Output();
  // The 15 frames after the press, while the answer was awaited, kept to
  // real time ...
  EXPECT_GE(held, 1.4) << game.Output();
  // ... and past 2 s the frames take the machine's time: the 285 frames
  // left stand for 28.5 s of the game's clock (a slow machine draws them
  // in about a third of it).
  EXPECT_LT(free, 25.0) << game.Output();
}

}  // namespace
