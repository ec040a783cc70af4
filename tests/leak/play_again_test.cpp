// Memory over plays in a row: the real game, headless, plays the same song
// ten times against the real local server, each time again from the
// result's "btnOnceMore", and the resident memory it logs on entering the
// result must not climb. The first play fills what the game keeps (the
// song's pictures, the result screen); from the second on, a play that
// leaves anything behind shows as a climb. The GL objects the game logs
// at each stage change must come back to the same counts as well.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

constexpr int kPlays = 10;

// Under the address sanitizer freed memory waits in its quarantine and the
// shadow grows with the heap, so resident figures say nothing of the game;
// LeakSanitizer checks that build instead.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_ASAN() GTEST_SKIP() << "resident memory is the address sanitizer's in this build"
#else
#define SKIP_UNDER_ASAN() (void)0
#endif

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

TEST(PlayAgain, TenPlaysInARowEndWhereTheSecondEnded) {
  SKIP_UNDER_ASAN();
  lbtest::TempDir dir;
  // Every play takes an energy point: a player with enough for all ten.
  const std::string data = dir.path() + "/server";
  std::filesystem::copy(std::string(LANEBEAT_BINARY_DIR) + "/server", data, std::filesystem::copy_options::recursive);
  dir.Write("server/player.txt", "balance 0 1200\nbalance 1 35\nenergy 20\n");
  lbtest::LocalServerProcess server({"--data", data});
  ASSERT_TRUE(server.Ready()) << server.Output();
  // A fresh data folder's first main page offers the tutorial first.
  std::string script = "wait-stage 11 60000\npress btnSkip 10000\n";
  for (int play = 1; play <= kPlays; ++play) {
    script += "wait-stage 2 60000\npress btnStart 20000\nwait-stage 6 200000\nwait 1500\n";
    script += play < kPlays ? "press btnOnceMore 20000\n" : "quit\n";
  }
  // What a play leaves behind is left per play, not per frame (the
  // three-minute song below counts frames): every frame is 34 ms of the
  // game's clock, half the frames of a play, and the next begins at once.
  // The smallest screen keeps the drawing cheap, and the frames make their
  // pixels as the road tests' do: each play still draws hundreds of them,
  // so what the driver keeps per play is part of what is measured.
  lbtest::GameProcess game({"--dev-login", "leak-tester", "--dev-play", "1:4:0", "--dev-autoplay", "--dev-frame-step",
                            "34", "--device", "1", "--script", dir.Write("plays.script", script)},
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
  // Icons the first plays asked for over HTTP (items, the role's skills)
  // join the texture cache when they arrive, which on a busy machine can be
  // several plays later, in one or two batches. A play that leaves a texture
  // behind adds one at every play instead.
  EXPECT_LE(last.textures, second.textures + 8) << "more textures than the late icons";
  int rises = 0;
  for (int play = 3; play <= kPlays; ++play) {
    const StageFigures& was = results[play - 2];
    const StageFigures& now = results[play - 1];
    EXPECT_GE(now.textures, was.textures) << "play " << play;
    if (now.textures > was.textures || now.textureKiB > was.textureKiB) ++rises;
  }
  EXPECT_LE(rises, 2) << "GL textures left behind by a play";
  EXPECT_EQ(last.buffers, second.buffers) << "GL buffers left behind by a play";
  // Every play was a whole one.
  size_t ends = 0;
  for (size_t at = log.find("PlayResult score="); at != std::string::npos; at = log.find("PlayResult score=", at + 1))
    ++ends;
  EXPECT_EQ(ends, static_cast<size_t>(kPlays));
}

// The resident set of a running process, from its /proc entry; -1 once
// it is gone.
long long ResidentKiBOf(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/statm";
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return -1;
  long long size = 0, pages = -1;
  const bool read = std::fscanf(f, "%lld %lld", &size, &pages) == 2;
  std::fclose(f);
  return read ? pages * (::sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// The last judge clock the autoplay logged (it logs one every ten seconds
// of song), or -1.
int LastJudgeClock(const std::string& log) {
  const size_t at = log.rfind("clock judge=");
  int judge = -1;
  if (at == std::string::npos || std::sscanf(log.c_str() + at, "clock judge=%d", &judge) != 1) return -1;
  return judge;
}

// A three-minute song played whole: what the play holds at its start is
// all it needs, so the resident memory sampled all through the song stays
// near it. A play that keeps anything per frame or per note climbs by
// megabytes a second here.
TEST(PlayAgain, AThreeMinuteSongStaysNearWhereItStarted) {
  SKIP_UNDER_ASAN();
  constexpr long long kSongSlackKiB = 20 * 1024;
  // Without a login the play is a novice's, which leaves for the start
  // page when the song ends.
  constexpr const char* kPlayLeft = "Game::ChangeStage 2 -> ";
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::GameProcess game({"--dev-play", "3:4:0", "--dev-autoplay", "--dev-frame-step", "17", "--device", "1",
                            lbtest::kEveryFrame},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("clock judge=", 120000)) << game.Output();
  const long long start = ResidentKiBOf(game.Pid());
  ASSERT_GT(start, 0);
  long long highest = start;
  int lastClock = -1;
  // Bounded only so a stuck game fails: the song is about 11,000 stepped
  // frames, a minute or two on a loaded machine.
  for (int waited = 0; waited < 500000 && game.Running(); waited += 50) {
    const std::string log = game.Output();
    lastClock = std::max(lastClock, LastJudgeClock(log));
    if (log.find(kPlayLeft) != std::string::npos) break;
    highest = std::max(highest, ResidentKiBOf(game.Pid()));
    ::usleep(50000);
  }
  const std::string log = game.Output();
  game.Stop();
  std::printf("the song starts at %lld KiB resident and peaks at %lld KiB; last clock %d ms\n", start, highest,
              lastClock);
  ASSERT_NE(log.find(kPlayLeft), std::string::npos) << "the play never ended";
  EXPECT_GE(lastClock, 170000) << "the whole song was played";
  EXPECT_LE(highest, start + kSongSlackKiB) << "memory climbs during the song";
}

}  // namespace
