// Memory over plays in a row: the real game, headless, plays the same song
// five times against the real local server, each time again from the
// result's "btnOnceMore", and the resident memory it logs on entering the
// result must not climb. The first play fills what the game keeps (the
// song's pictures, the result screen); from the second on, a play that
// leaves anything behind shows as a climb. The GL objects the game logs
// at each stage change must come back to the same counts as well.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

constexpr int kPlays = 5;
constexpr long long kSlackKiB = 5 * 1024;

struct StageFigures {
  int textures = -1, buffers = -1;
  long long textureKiB = -1, bufferKiB = -1, residentKiB = -1;
};

// The figures of every entry of `stage`, in order.
std::vector<StageFigures> EntriesOf(const std::string& log, int stage) {
  std::vector<StageFigures> out;
  const std::string key = "Game: stage " + std::to_string(stage) + " entered with ";
  for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) {
    StageFigures f;
    if (std::sscanf(log.c_str() + at + key.size(), "%d GL textures (%lld KiB), %d GL buffers (%lld KiB), resident %lld KiB",
                    &f.textures, &f.textureKiB, &f.buffers, &f.bufferKiB, &f.residentKiB) == 5)
      out.push_back(f);
  }
  return out;
}

TEST(PlayAgain, FivePlaysInARowEndWhereTheSecondEnded) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  // A fresh data folder's first main page offers the tutorial first.
  std::string script = "wait-stage 11 60000\npress btnSkip 10000\n";
  for (int play = 1; play <= kPlays; ++play) {
    script += "wait-stage 2 60000\npress btnStart 20000\nwait-stage 6 200000\nwait 1500\n";
    script += play < kPlays ? "press btnOnceMore 20000\n" : "quit\n";
  }
  // Every frame is 17 ms of the game's clock and the next begins at once:
  // the plays run as fast as the machine draws them. The smallest screen
  // keeps the drawing cheap.
  lbtest::GameProcess game({"--dev-login", "leak-tester", "--dev-play", "1:4:0", "--dev-autoplay", "--dev-frame-step",
                            "17", "--device", "1", "--script", dir.Write("plays.script", script)},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 540000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0);
  const std::string log = game.Output();

  const std::vector<StageFigures> results = EntriesOf(log, 6);
  ASSERT_EQ(results.size(), static_cast<size_t>(kPlays)) << log;
  for (int play = 1; play <= kPlays; ++play)
    std::printf("play %d ends at %lld KiB resident, %d GL textures (%lld KiB), %d GL buffers\n", play,
                results[play - 1].residentKiB, results[play - 1].textures, results[play - 1].textureKiB,
                results[play - 1].buffers);
  const StageFigures& second = results[1];
  const StageFigures& last = results[kPlays - 1];
  EXPECT_GT(second.residentKiB, 0);
  EXPECT_LE(last.residentKiB, second.residentKiB + kSlackKiB) << "memory climbs from play to play";
  EXPECT_EQ(last.textures, second.textures) << "GL textures left behind by a play";
  EXPECT_EQ(last.textureKiB, second.textureKiB);
  EXPECT_EQ(last.buffers, second.buffers) << "GL buffers left behind by a play";
  // Every play was a whole one.
  size_t ends = 0;
  for (size_t at = log.find("PlayResult score="); at != std::string::npos; at = log.find("PlayResult score=", at + 1))
    ++ends;
  EXPECT_EQ(ends, static_cast<size_t>(kPlays));
}

}  // namespace
