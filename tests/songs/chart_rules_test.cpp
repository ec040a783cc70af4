// The rules across charts (tools/chartpack/chart_check.h), which the build
// runs over every chart the song tables list: here over what ships (every
// key chart's first note after the intro among them), each broken rule
// printed with its chart, the game's own count of judge points against the
// tool's; and on small sets that each break one rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gameplay/chart/song_chart.h"
#include "platform/paths.h"
#include "tools/chartpack/chart_check.h"

namespace {

const std::string kTables = std::string(LANEBEAT_SOURCE_DIR) + "/assets/tables/";
const std::string kServed = std::string(LANEBEAT_BINARY_DIR) + "/server/http/res/song/";

std::vector<chartpack::ListedChart> Listed() {
  std::vector<chartpack::ListedChart> out;
  std::string error;
  EXPECT_TRUE(chartpack::ReadListedCharts(kTables + "vireo_song_client.csv", kTables + "vireo_papasong_client.csv",
                                          out, error))
      << error;
  EXPECT_TRUE(chartpack::ReadListedCharts(kTables + "short_song/vireo_song_client.csv",
                                          kTables + "short_song/vireo_papasong_client.csv", out, error))
      << error;
  return out;
}

// The chart's text: written by hand, or placed on its song's score.
std::string TextOf(const chartpack::ListedChart& l) {
  const std::string file = l.res + "/" + l.stem + (l.lanes ? ".chart" : ".papa");
  for (const std::string& dir : {std::string(LANEBEAT_SOURCE_DIR) + "/assets/charts/",
                                 std::string(LANEBEAT_BINARY_DIR) + "/placed_charts/"}) {
    std::string text, error;
    if (lb::IsRegularFile(dir + file) && chartpack::ReadSource(dir + file, text, error)) return text;
  }
  return {};
}

TEST(ChartRules, EveryListedChartKeepsThem) {
  const std::vector<chartpack::ListedChart> listed = Listed();
  ASSERT_GE(listed.size(), 200u);
  std::vector<chartpack::ChartFacts> facts;
  GamePlay::SongChart* game = GamePlay::SongChart::GetInstance();
  game->mirror = false;
  for (const chartpack::ListedChart& l : listed) {
    const std::string text = TextOf(l);
    ASSERT_FALSE(text.empty()) << l.stem << ": no chart text";
    std::string error;
    if (l.lanes == 0) {
      chartpack::PaPaChart chart;
      ASSERT_TRUE(chartpack::ParsePaPaText(text, chart, error)) << l.stem << ": " << error;
      facts.push_back(chartpack::FactsOf(l, chart));
      continue;
    }
    chartpack::Chart chart;
    ASSERT_TRUE(chartpack::ParseChartText(text, chart, error)) << l.stem << ": " << error;
    facts.push_back(chartpack::FactsOf(l, chart));
    // As the game loads what the server serves, and counts its points.
    game->keyMode = l.lanes - 4;
    ASSERT_TRUE(game->Load(kServed + l.res + "/" + l.stem + ".imd")) << l.stem;
    EXPECT_EQ(GamePlay::CountJudgePoints(*game), facts.back().judgePoints) << l.stem;
  }
  game->keyMode = 0;
  const std::vector<std::string> broken = chartpack::CheckCharts(facts);
  for (const std::string& b : broken) std::printf("broken: %s\n", b.c_str());
  EXPECT_TRUE(broken.empty()) << broken.size() << " rules broken, the first: " << broken.front();
  // The four-lane easy chart of a song every new player owns is a chart
  // of its level, placed on its score.
  for (const chartpack::ChartFacts& f : facts) {
    if (f.listed.stem != "ember_trail_4k_ez") continue;
    const chartpack::Band band = chartpack::DensityBand(false, f.listed.level);
    std::printf("%s: level %d, %d notes, %.2f a second (band %.2f to %.2f), %lld judge points\n",
                f.listed.stem.c_str(), f.listed.level, f.notes, f.NotesPerSecond(), band.low, band.high,
                static_cast<long long>(f.judgePoints));
    EXPECT_EQ(f.chartMs, f.listed.songMs);
    EXPECT_GE(f.NotesPerSecond(), band.low);
    EXPECT_LE(f.NotesPerSecond(), band.high);
  }
}

// A four-lane chart of a 10 s song at 120 bpm: `taps` taps walking the
// lanes a sixteenth apart from 3.5 s (after the intro), then `more` (lines
// of the text).
chartpack::ChartFacts KeyChart(const std::string& stem, int level, int taps, const std::string& more = "",
                               int32_t length = 10000) {
  std::string text = "lanes 4\nlength " + std::to_string(length) + "\ntempo 0 120\n";
  for (int i = 0; i < taps; ++i) text += std::to_string(3500 + 125 * i) + " " + std::to_string(i % 4) + " tap\n";
  text += more;
  chartpack::Chart chart;
  std::string error;
  EXPECT_TRUE(chartpack::ParseChartText(text, chart, error)) << stem << ": " << error;
  const int difficulty = stem.ends_with("hd") ? 2 : stem.ends_with("nm") ? 1 : 0;
  return chartpack::FactsOf({stem, "song", 4, difficulty, level, 10000}, chart);
}

// A second note beside each of the first `taps` taps of KeyChart.
std::string Chords(int taps) {
  std::string more;
  for (int i = 0; i < taps; ++i) more += std::to_string(3500 + 125 * i) + " " + std::to_string((i + 2) % 4) + " tap\n";
  return more;
}

TEST(ChartRules, EachBrokenRuleNamesItsChart) {
  const struct {
    const char* what;
    std::vector<chartpack::ChartFacts> charts;
    const char* named;  // the start of the line that reports it
  } cases[] = {
      {"a chart of another song", {KeyChart("song_4k_ez", 2, 12, "", 22000)},
       "song_4k_ez: its length 22000 ms is not its song's 10000 ms"},
      {"a level the song list cannot show", {KeyChart("song_4k_hd", 11, 24)},
       "song_4k_hd: level 11 is not one the song list shows"},
      {"many times its level's notes", {KeyChart("song_4k_ez", 2, 30)},
       "song_4k_ez: 3.00 notes a second lies outside level 2's band"},
      {"a chart that keeps every rule", {KeyChart("song_4k_ez", 2, 12)}, nullptr},
      {"a lane without notes", {KeyChart("song_4k_ez", 1, 3)}, "song_4k_ez: lane 3 holds no note"},
      {"a harder chart no denser",
       {KeyChart("song_4k_ez", 3, 20), KeyChart("song_4k_nm", 4, 20)},
       "song_4k_nm (level 4) against song_4k_ez (level 3): 2.00 notes a second, not more than 2.00"},
      {"a harder chart with fewer judge points",
       {KeyChart("song_4k_ez", 3, 20, "7000 1 hold 2000\n"), KeyChart("song_4k_nm", 4, 21)},
       "song_4k_nm (level 4) against song_4k_ez (level 3): 21 judge points, not more than 37"},
      // The easier chart taps at 7 s and 7.5 s; the harder one holds
      // there instead, with nothing beside the hold.
      {"a hold that blanks the notes under it",
       {KeyChart("song_4k_ez", 2, 12, "7000 0 tap\n7500 1 tap\n"),
        KeyChart("song_4k_nm", 4, 24, "7000 0 hold 600\n")},
       "song_4k_nm (level 4) against song_4k_ez (level 2): the hold of note 24 (7000 to 7600 ms) blanks notes"},
      // Each moment of the easier chart struck as a chord: twice the
      // notes, the same rhythm.
      {"a harder chart that only doubles beats into chords",
       {KeyChart("song_4k_ez", 2, 12), KeyChart("song_4k_nm", 4, 12, Chords(12))},
       "song_4k_nm (level 4) against song_4k_ez (level 2): 1.20 distinct moments a second, not more than 1.20"},
      // 160 bpm from 6 s: an eighth is 187.5 ms, written 187.
      {"a step that rounds a beat fraction",
       {KeyChart("song_4k_ez", 2, 12, "tempo 6000 160\n6000 0 tap\n6187 1 tap\n6374 2 tap\n6561 3 tap\n")},
       "song_4k_ez: note 15 (line 20) at 6561 ms lies 1.5 ms off the beat grid (160 bpm from 6000 ms)"},
      {"a hold that ends off the grid", {KeyChart("song_4k_ez", 2, 12, "7000 0 hold 110\n")},
       "song_4k_ez: note 12 (line 16) at 7000 ms: its hold ends at 7110 ms, 5.8 ms off the beat grid"},
      {"a tempo change off the grid before it", {KeyChart("song_4k_ez", 2, 12, "tempo 6010 160\n")},
       "song_4k_ez: the tempo change at 6010 ms lies 10.0 ms off the beat grid of 120 bpm before it"},
      {"a first note during the intro", {KeyChart("song_4k_ez", 2, 12, "3000 1 tap\n")},
       "song_4k_ez: note 0 (line 16) at 3000 ms comes during the intro, before 3340 ms"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> broken = chartpack::CheckCharts(c.charts);
    bool found = false;
    for (const std::string& b : broken) found = found || (c.named && b.rfind(c.named, 0) == 0);
    std::string all;
    for (const std::string& b : broken) all += b + "\n";
    if (c.named) {
      EXPECT_TRUE(found) << all;
    } else {
      EXPECT_TRUE(broken.empty()) << all;
    }
  }
}

}  // namespace
