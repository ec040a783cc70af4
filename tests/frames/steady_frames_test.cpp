// The game's own code allocates nothing in a steady frame: the counted
// build of the real game held on the main page, on the song list while a
// finger scrolls it, and in the play of a 20,000-note chart, also with a
// 200 ms frame every 20 (from the play's second frame on). Allocations
// inside the GL driver are the driver's and are not counted here; every
// other allocation of the main thread is.
// The counted frames begin once the game has settled (half a second of
// frames that took in no server message, font face or download), so a
// late answer on a loaded machine, or a cold disk, is not a steady frame;
// every frame after that point counts.
#include <gtest/gtest.h>

#include "support/frame_runs.h"

namespace {

class SteadyFrames : public ::testing::TestWithParam<lbtest::Screen> {};

TEST_P(SteadyFrames, AllocateNothingInTheGamesOwnCode) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer owns the heap entry points the counting layer hooks";
#endif
  const lbtest::FrameRun run = lbtest::RunScreen(GetParam());
  if (run.failure.find("is not built") != std::string::npos) GTEST_SKIP() << run.failure;
  ASSERT_TRUE(run.ok) << run.failure;
  const lbtest::FrameFigures f = lbtest::Summarise(run.window);
  EXPECT_EQ(f.totalGameAllocs, 0) << f.frames << " steady frames; the most in frame " << f.worstFrame;
}

INSTANTIATE_TEST_SUITE_P(Screens, SteadyFrames,
                         ::testing::Values(lbtest::Screen::kMainPage, lbtest::Screen::kSongList,
                                           lbtest::Screen::kDensePlay, lbtest::Screen::kDensePlaySlow),
                         [](const ::testing::TestParamInfo<lbtest::Screen>& p) {
                           switch (p.param) {
                             case lbtest::Screen::kMainPage: return "MainPage";
                             case lbtest::Screen::kSongList: return "SongList";
                             case lbtest::Screen::kDensePlay: return "DensePlay";
                             case lbtest::Screen::kDensePlaySlow: return "DensePlaySlow";
                           }
                           return "Unknown";
                         });

}  // namespace
