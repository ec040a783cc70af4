// The real game on a loaded machine, made so on purpose with
// `--dev-slow-frames` (every few frames a long one): the autoplay still
// touches every note at its moment in both modes, so a song scores its
// maximum and a survival run ends on its result without a revive; the
// score the play counted is the server's and the result screen's. A long
// frame of the stepped clock lasts its time on the game's clock only, so
// those runs take the machine's time, not the song's. On the real clock,
// with frames that sleep, the PaPa autoplay misses nothing. A trial cut by
// its timer while the autoplay's fingers are down still lets the trial game
// over's button answer the next touch. The run on the real clock plays the
// server's short song (--short-song): what it tests is how the frames
// meet the clock, which a song of seconds shows as well as a whole one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/play_result_line.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::kSkipTutorial;

// Every fourth frame lasts 120 ms of the game's clock.
constexpr const char* kSlowFrames = "4:120";

// The first number after `prefix` in `text`, or `fallback`.
int NumberAfter(const std::string& text, const std::string& prefix, int fallback) {
  const size_t at = text.find(prefix);
  int n = fallback;
  if (at == std::string::npos || std::sscanf(text.c_str() + at + prefix.size(), "%d", &n) != 1) return fallback;
  return n;
}

TEST(LongFramesRoad, KeyModeAutoplayScoresTheMaximumAndTheServerAgrees) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script = dir.Write(
      "key.script", std::string(kSkipTutorial) + "wait-stage 2 60000\npress btnStart 20000\nwait-stage 6 150000\n"
                                                 "wait 2000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "slow-key", "--dev-play", "1:4:1", "--dev-autoplay", "--dev-frame-step",
                            "16", "--dev-slow-frames", kSlowFrames, "--device", "1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 200000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  const int played = NumberAfter(out, "PlayResult score=", -1);
  const int maxScore = NumberAfter(out, "maxScore=", -2);
  EXPECT_EQ(played, maxScore) << out.substr(out.find("PlayResult"), 200);
  EXPECT_EQ(NumberAfter(said, "localserver: result of song 1 chart 2: ", -3), played) << said;
  EXPECT_EQ(NumberAfter(out, "SummarizeStage::ShowResult score=", -4), played);
  EXPECT_FALSE(Has(out, "a revive offered")) << out;
}

// A PaPa autoplay of song `songId`, easy, on long frames made by `clock`:
// the chart's maximum, and the server's and the result screen's score the
// same.
void PaPaScoresTheMaximum(const std::vector<std::string>& clock, int songId,
                          const std::vector<std::string>& serverArgs = {}) {
  lbtest::LocalServerProcess server(serverArgs);
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  // The draw after the song is skipped as soon as it shows: its countdown
  // would add ten seconds of the real clock and nothing to what is tested.
  const std::string script =
      dir.Write("papa.script", std::string(kSkipTutorial) + "wait-stage 33 60000\npress btnStart 20000\n"
                                                            "press btnOpenEx 150000\nwait-stage 37 10000\n"
                                                            "wait 2000\nquit\n");
  std::vector<std::string> args = {"--dev-login", "slow-papa", "--dev-play", "papa:" + std::to_string(songId) + ":1",
                                   "--dev-autoplay", "--script", script};
  args.insert(args.end(), clock.begin(), clock.end());
  lbtest::GameProcess game(args, server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), said = server.Output();
  lbtest::PlayResultLine result;
  ASSERT_TRUE(lbtest::ReadPlayResultLine(out, &result)) << out;
  const int score = result.score, maxScore = result.maxScore;
  EXPECT_GT(maxScore, 0);
  EXPECT_EQ(score, maxScore) << "grades " << result.Grades();
  const std::string told = "localserver: PaPa result of song " + std::to_string(songId) + " difficulty 1: score ";
  EXPECT_EQ(NumberAfter(said, told, -3), score) << said;
  EXPECT_EQ(NumberAfter(out, "PaPaSummarizeStage::Enter score=", -4), score);
}

// On the stepped clock a long frame's touches are stamped in the past.
TEST(LongFramesRoad, PaPaAutoplayScoresTheMaximumAndTheServerAgrees) {
  PaPaScoresTheMaximum({"--dev-frame-step", "16", "--dev-slow-frames", kSlowFrames}, 1);
}

// On the real clock, with frames that sleep, the autoplay also touches
// what falls due before the next frame, stamped ahead of the frame's clock.
TEST(LongFramesRoad, PaPaAutoplayOnFramesThatSleepScoresTheMaximum) {
  PaPaScoresTheMaximum({lbtest::kRealClock, "--dev-slow-frames", "4:80"}, 90, {"--short-song"});
}

// The survival start of the main page's activity panel, as its road walks
// it, on long frames: the run ends on its result, no revive offered.
TEST(LongFramesRoad, ASurvivalRunEndsOnItsResultWithoutARevive) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script = dir.Write(
      "survive.script", std::string(kSkipTutorial) +
                            "wait-stage 25 60000\nwait 1500\npress ButtonActivity 20000\nwait 800\n"
                            "press ButtonSurvive 5000\nwait-stage 52 10000\nwait 2500\npress BtnStart 5000\n"
                            "wait-stage 1 15000\nwait-stage 2 60000\npress btnStart 20000\nwait-stage 53 150000\n"
                            "wait 1000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "slow-survivor", "--dev-platform", "2", "--dev-autoplay",
                            "--dev-frame-step", "16", "--dev-slow-frames", kSlowFrames,
                            "--device", "1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 240000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  EXPECT_TRUE(Has(out, "Game::ChangeStage 2 -> 53")) << out;
  EXPECT_FALSE(Has(out, "a revive offered")) << out;
  EXPECT_FALSE(Has(out, "grade=5 strict")) << "no miss on long frames";
}

// The trial's 30 s cut comes while a finger of the autoplay is down (the
// end of the slide at 31 s of the chart; every fourth frame long): every
// touch is judged best, and the stage change lifts the finger, so the trial
// game over's button to the shop answers the script's touch. What lifts it
// is the stage change, not the time it takes: the stepped clock puts the
// cut on the same frame at every run, in seconds instead of the trial's
// half minute.
TEST(LongFramesRoad, AfterAnAutoplayedTrialTheGameOversShopButtonAnswers) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script = dir.Write(
      "trial.script", std::string(kSkipTutorial) + "wait-stage 2 120000\nwait-stage 30 120000\nwait 1500\n"
                                                    "press btnGotoShop 5000\nwait-stage 10 10000\nquit\n");
  // Logged in first: the stepped loading is ready long before a login
  // made on the way would be done, and a play needs it.
  lbtest::GameProcess game({"--dev-login", "slow-trial", "--dev-play", "1:4:0", "--dev-trial", "1", "--dev-autoplay", "--dev-frame-step", "16",
                            "--dev-slow-frames", kSlowFrames, "--device", "1", "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  EXPECT_TRUE(Has(out, "Game::ChangeStage 2 -> 30")) << out;
  EXPECT_TRUE(Has(out, "Game::ChangeStage 30 -> 10")) << out;
  // Every judgement of the play is best. The cut's lift comes after it: a
  // hold it lets go of is judged then, as any lifted hold.
  const size_t cut = out.find("Game::ChangeStage 2 -> 30");
  // What the test is for: a finger of the autoplay was still down when the
  // cut changed the stage (the stepped clock puts the cut at the same
  // frame of the chart at every run).
  const size_t entered = out.find("Game: stage 30 entered", cut);
  const size_t lifted = out.find("touch screen: ", cut);
  EXPECT_TRUE(lifted < entered && Has(out.substr(lifted, entered - lifted), " touches still down lifted"))
      << "no finger was down at the cut\n" << out.substr(cut, 400);
  size_t judged = 0;
  for (size_t at = out.find("judge ordinal="); at < cut; at = out.find("judge ordinal=", at + 1)) {
    ++judged;
    const std::string line = out.substr(at, out.find('\n', at) - at);
    EXPECT_TRUE(Has(line, " grade=0 ")) << line;
  }
  EXPECT_GT(judged, 20u) << "30 s of the easy chart\n" << out;
}

}  // namespace
