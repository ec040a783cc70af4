// The charts and songs the build makes: the songs the local server serves,
// and the tutorial's that the bundle keeps.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/chart/song_chart.h"
#include "platform/paths.h"

using GamePlay::ChartNote;
using GamePlay::SongChart;

namespace {

// Every chart is playable: notes in their lanes, slides ending in a lane,
// chains whole from head to tail, and every kind of note present.
void CheckPlayable(const SongChart& chart, const std::string& what) {
  const auto* notes = chart.GetNotes();
  ASSERT_NE(notes, nullptr) << what;
  int lanes = chart.GetLaneCount();
  int taps = 0, holds = 0, slides = 0, chains = 0;
  for (const ChartNote& n : *notes) {
    ASSERT_LT(n.lane, lanes) << what << " note " << n.index;
    if (n.IsSlide()) {
      int target = n.lane + n.value;
      EXPECT_TRUE(target >= 0 && target < lanes) << what << " note " << n.index;
    }
    taps += n.IsTap();
    holds += n.IsHold();
    slides += n.IsSlide();
    if (n.IsChainMember() && (n.flags & GamePlay::kNoteChainHead)) {
      ++chains;
      const ChartNote* m = &n;
      while (m->next) {
        EXPECT_EQ(m->next->prev, m) << what;
        m = m->next;
      }
      EXPECT_TRUE(m->flags & GamePlay::kNoteChainTail) << what << " chain at " << n.index;
    }
    EXPECT_LT(n.time, chart.length) << what;
  }
  EXPECT_GT(taps, 0) << what;
  EXPECT_GT(holds, 0) << what;
  EXPECT_GT(slides, 0) << what;
  EXPECT_GT(chains, 0) << what;
  EXPECT_GT(chart.GetSixteenthLength(0), 0) << what;
}

}  // namespace

TEST(BundleCharts, EverySongHasNineChartsAndItsMusic) {
  SongChart* chart = SongChart::GetInstance();
  chart->mirror = false;
  for (const char* res : {"first_light", "night_lanes"}) {
    std::string folder = std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/" + res + "/";
    EXPECT_TRUE(lb::IsRegularFile(folder + res + ".mp3")) << res;
    // The game fetches them: the bundle has none of a song's files.
    EXPECT_FALSE(lb::DirExists(std::string(LANEBEAT_BUNDLE_DIR) + "/song/" + res)) << res;
    int previousCount = 0;
    for (int mode = 0; mode < 3; ++mode) {
      for (int level = 0; level < 3; ++level) {
        chart->keyMode = mode;
        chart->difficulty = level;
        std::string path = folder + res;
        chart->AppendFileSuffix(path);
        ASSERT_TRUE(chart->Load(path)) << path;
        CheckPlayable(*chart, path);
        // Harder charts of a key mode hold more notes.
        if (level > 0) {
          EXPECT_GT(chart->GetNoteCount(), previousCount) << path;
        }
        previousCount = chart->GetNoteCount();
      }
    }
  }
  chart->keyMode = 0;
}

TEST(BundleCharts, TutorialAndDenseChart) {
  SongChart* chart = SongChart::GetInstance();
  chart->mirror = false;
  chart->keyMode = 0;
  std::string bundle = LANEBEAT_BUNDLE_DIR;
  ASSERT_TRUE(chart->Load(bundle + "/song/xinshoujiaoxue_4k_ez.imd"));
  CheckPlayable(*chart, "tutorial");
  EXPECT_TRUE(lb::IsRegularFile(bundle + "/song/xinshoujiaoxue.mp3"));

  chart->keyMode = 2;
  ASSERT_TRUE(chart->Load(std::string(LANEBEAT_BINARY_DIR) + "/bench_charts/bench_dense_6k_hd.imd"));
  CheckPlayable(*chart, "dense");
  EXPECT_GE(chart->GetNoteCount(), 3000);
  chart->keyMode = 0;
}
