/*
 * Checks how play options resolve for each play mode and how a song's judgements become rank,
 * accuracy, report codes and counts, with HP setup and reward lookup beside them. Charts are
 * written as text, parsed, encoded and loaded into the shared SongChart, and judgement records are
 * then put straight into the shared PlayResult. ComputeRank works from both, so a test loads the
 * chart and judges before asking for the rank. The fixture attaches a fake match and resets the
 * play options around each test. The other singletons keep what a test leaves in them, so tests
 * set the values they depend on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/play/play_style.h"
#include "gameplay/play/skill_effect_state.h"
#include "tools/chartpack/chart_text.h"

using namespace GamePlay;

namespace {

class FakeMatch : public VersusMatchView {
 public:
  bool running = false;
  bool blocked = false;
  bool IsMatchRunning() const override { return running; }
  bool IsRoomSkillBlocked() const override { return blocked; }
};

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetVersusMatchView(&match_);
    style_ = PlayStyle::GetInstance();
    style_->ResetOptions();
  }
  void TearDown() override {
    // The view is a raw pointer to a fixture member, so it is detached before match_ is destroyed.
    SetVersusMatchView(nullptr);
    style_->ResetOptions();
  }
  // A chart of `taps` taps and one hold of `holdMs` at 120 bpm (125 ms
  // sixteenths) loaded into the chart object.
  void LoadChart(int taps, int holdMs = 0) {
    std::string text = "lanes 4\nlength 600000\ntempo 0 120\n";
    // All taps sit in lane 0, 100 ms apart from 1000 ms on, and the hold takes lane 1 at 500 ms,
    // so the two never overlap.
    for (int i = 0; i < taps; ++i) text += std::to_string(1000 + i * 100) + " 0 tap\n";
    if (holdMs > 0) text += "500 1 hold " + std::to_string(holdMs) + "\n";
    chartpack::Chart c;
    std::string error;
    ASSERT_TRUE(chartpack::ParseChartText(text, c, error)) << error;
    std::vector<uint8_t> bytes = chartpack::EncodeImd(c);
    SongChart* chart = SongChart::GetInstance();
    // The chart object is shared between tests, so key mode and mirror are set before loading and
    // an earlier test's values cannot carry over.
    chart->keyMode = 0;
    chart->mirror = false;
    ASSERT_TRUE(chart->LoadFromMemory(bytes.data(), bytes.size()));
  }
  // Replaces the previous records instead of adding to them. Each pair is grade and count, so {{0,
  // 98}, {5, 2}} leaves 100 records, with the fields after the grade all zero.
  void Judge(std::initializer_list<std::pair<int, int>> gradeCounts) {
    PlayResult* r = PlayResult::GetInstance();
    r->judgements.clear();
    for (auto [grade, count] : gradeCounts)
      for (int i = 0; i < count; ++i) r->AddJudgement({grade, 0, 0, 0});
  }

  Game game_;
  FakeMatch match_;
  PlayStyle* style_ = nullptr;
};

}  // namespace

TEST_F(PlayTest, FreshOptionsAndActiveSuperTimeByMode) {
  EXPECT_EQ(style_->GetSuperTime(), 1);
  EXPECT_EQ(style_->GetModeSuperTime(), 1);
  EXPECT_EQ(style_->GetNoteEffect(), 0);
  EXPECT_EQ(style_->GetModeNoteEffect(), 0);
  EXPECT_EQ(style_->GetMirror(), 0);
  EXPECT_EQ(style_->GetModeMirror(), 0);

  // The player's own option and the mode option get different values, so each result shows which
  // of them was used.
  style_->SetSuperTime(0);
  style_->SetModeSuperTime(2);
  struct Case { int mode; bool running, blocked; int want; };
  const Case cases[] = {
      {kPlayNormal, false, false, 0}, {kPlayNormal, true, false, 2}, {kPlayNormal, true, true, 0},
      {kPlayFloor, false, false, 2},  {kPlayFriendsFloor, false, false, 2},
      {kPlayGuildSong, false, false, 2}, {kPlayGuildSong, true, false, 2},
      {kPlayTrial, false, false, 0},  {kPlaySurvival, false, false, 0},
  };
  // In normal play the result goes from 0 to the mode option's 2 once a match runs, and back to 0
  // when the room blocks skills. Floor and guild play give 2 with no match running.
  for (const Case& c : cases) {
    game_.playMode = static_cast<GamePlay::PlayMode>(c.mode);
    match_.running = c.running;
    match_.blocked = c.blocked;
    EXPECT_EQ(style_->GetActiveSuperTime(), c.want) << c.mode << c.running << c.blocked;
  }
}

TEST_F(PlayTest, NoteStyleAndChartMirrorByMode) {
  style_->SetNoteEffect(2);
  style_->SetMirror(1);
  style_->SetModeNoteEffect(3);
  style_->SetModeMirror(0);
  struct Case { int mode; bool running; int style; bool mirror; };
  const Case cases[] = {
      {kPlayNormal, false, 2, true},  {kPlayNormal, true, 0, false},
      {kPlayFloor, false, 3, false},  {kPlayFriendsFloor, false, 3, false},
      {kPlayFloor, true, 0, false},   {kPlayGuildSong, false, 0, false},
      {kPlayRace, false, 0, false},
  };
  // Own settings (2, mirrored) count only in normal play without a match, and the mode settings
  // (3, not mirrored) only on the two floor modes without one. The remaining rows fall back to
  // style 0 and no mirror.
  for (const Case& c : cases) {
    game_.playMode = static_cast<GamePlay::PlayMode>(c.mode);
    match_.running = c.running;
    EXPECT_EQ(style_->GetNoteStyle(), c.style) << c.mode << c.running;
    EXPECT_EQ(style_->HasNoteEffect2(), c.style == 2) << c.mode << c.running;
    EXPECT_EQ(style_->GetChartMirror(), c.mirror) << c.mode << c.running;
  }
  // Only the value 1 mirrors.
  game_.playMode = kPlayNormal;
  match_.running = false;
  style_->SetMirror(2);
  EXPECT_FALSE(style_->GetChartMirror());
}

TEST_F(PlayTest, ComputeRankThresholds) {
  // A hundred taps give a hundred judge points, so the counts in the table read as percentages.
  LoadChart(100);
  struct Case { const char* what; std::initializer_list<std::pair<int, int>> grades; int rank; };
  // Grades 0 and 3 are hits, and grade 4 is judged without being one. A miss also takes five off
  // the hits: 98 hits and 2 misses give (98 - 10) / 100 = 0.88, rank 4, where 0.98 would be rank
  // 2. Grade 9 only enlarges the divisor, and -1 is left out of it.
  const Case cases[] = {
      {"all top grades on every point", {{0, 100}}, 0},
      {"all perfect tiers", {{0, 40}, {3, 60}}, 0},
      {"r 0.99", {{0, 99}, {4, 1}}, 2},
      {"r 0.97", {{0, 97}, {4, 3}}, 2},
      {"r 0.96", {{0, 96}, {4, 4}}, 3},
      {"r 0.90", {{0, 90}, {4, 10}}, 3},
      {"r 0.89", {{0, 89}, {4, 11}}, 4},
      {"misses weigh five: r 0.88", {{0, 98}, {5, 2}}, 4},
      {"r 0.87", {{0, 87}, {4, 13}}, 4},
      {"r 0.86", {{0, 86}, {4, 14}}, 5},
      {"r 0.85", {{0, 85}, {4, 15}}, 5},
      {"r 0.84", {{0, 84}, {4, 16}}, 6},
      {"no judgements", {}, 6},
      {"unknown grades count as judged", {{0, 99}, {9, 1}}, 2},
      // A full combo's rank: the record of a slide finished before its
      // window, which counts nowhere, takes nothing from it.
      {"every point a hit beside a record that counts nowhere", {{0, 100}, {-1, 1}}, 0},
  };
  for (const Case& c : cases) {
    Judge(c.grades);
    EXPECT_EQ(PlayResult::GetInstance()->ComputeRank(), c.rank) << c.what;
  }
  // Full marks on part of a longer chart: 20 points never judged.
  LoadChart(120);
  Judge({{0, 100}});
  // The ratio for the rank divides by the judged records, here 100 of 100, while accuracy divides
  // by the chart's 120 points. Rank 0 needs every point hit, so this play gets 1.
  EXPECT_EQ(PlayResult::GetInstance()->ComputeRank(), 1);
  EXPECT_FLOAT_EQ(PlayResult::GetInstance()->accuracy, 100.0f / 120.0f);
}

TEST_F(PlayTest, JudgePointsCountHoldSixteenthsAndChainEnds) {
  // 1 tap + a 1000 ms hold at 125 ms sixteenths: 1 + (1000 / 125 + 1) = 10.
  LoadChart(1, 1000);
  EXPECT_EQ(CountJudgePoints(*SongChart::GetInstance()), 10);
  Judge({{0, 10}});
  EXPECT_EQ(PlayResult::GetInstance()->ComputeRank(), 0);

  chartpack::Chart c;
  std::string error;
  // The trailing numbers are the points expected of each note. Inside a chain a slide counts only
  // when it ends the chain. The 130 ms hold gives 130 / 125 + 1 = 2 and the 100 ms hold gives 1,
  // so the total is 1 + 2 + 2 + 0 = 5.
  ASSERT_TRUE(chartpack::ParseChartText("lanes 4\nlength 9000\ntempo 0 120\n"
                                        "100 0 slide +1\n"                 // 1
                                        "chain\n200 0 slide +1\n300 1 slide +1\n400 2 hold 130\nend\n"  // 0 0 2
                                        "chain\n500 0 hold 100\n600 0 slide +2\nend\n"  // 1 1
                                        "700 0 raw 0x04 1\n",              // 0
                                        c, error))
      << error;
  std::vector<uint8_t> bytes = chartpack::EncodeImd(c);
  ASSERT_TRUE(SongChart::GetInstance()->LoadFromMemory(bytes.data(), bytes.size()));
  EXPECT_EQ(CountJudgePoints(*SongChart::GetInstance()), 5);
}

TEST_F(PlayTest, AccuracyWithoutJudgePointsIsZero) {
  // An empty chart has no points to divide by. Accuracy must then be 0 and the rank 6, although
  // all three records are hits.
  SongChart::GetInstance()->Reset();
  Judge({{0, 3}});
  EXPECT_EQ(PlayResult::GetInstance()->ComputeRank(), 6);
  EXPECT_EQ(PlayResult::GetInstance()->accuracy, 0.0f);
}

TEST_F(PlayTest, ReportGradesAndCounts) {
  Judge({{0, 1}, {3, 1}, {4, 1}, {5, 1}, {7, 1}, {-1, 1}});
  PlayResult* r = PlayResult::GetInstance();
  struct Case { int n; int code; };
  // The first number is a record's position, not its grade. Grades 0, 3 and 4 report 5, 8 and 9,
  // and the other grades report 10, as do positions outside the six records, such as 6 and -1.
  const Case cases[] = {{0, 5}, {1, 8}, {2, 9}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {-1, 10}};
  for (const Case& c : cases) EXPECT_EQ(r->GetReportGrade(c.n), c.code) << c.n;

  int32_t hits = 1, lesser = 1, misses = 1;  // counts are added to
  r->CountJudgements(hits, lesser, misses);
  // Each count starts at 1: grades 0 and 3 add two hits, grade 4 one lesser and grade 5 one miss.
  // Grades 7 and -1 add to none.
  EXPECT_EQ(hits, 3);
  EXPECT_EQ(lesser, 2);
  EXPECT_EQ(misses, 2);
}

TEST_F(PlayTest, ResetTakesHpFromTheSkillStateAndSurvivalDamage) {
  SkillEffectState* skills = SkillEffectState::GetInstance();
  skills->maxHp = 12000;
  skills->damage = 5;
  skills->regen = 19;
  PlayResult* r = PlayResult::GetInstance();
  // Reset must leave these two alone, which is checked after three resets.
  r->invincibleDuration = 3000;
  r->survivalClock[2] = 777;

  struct Case { int mode; int damage; int regen; };
  // Survival replaces the skill state's damage and regen with 60 and 0, and the other two modes
  // take 5 and 19 from it.
  const Case cases[] = {{kPlaySurvival, 60, 0}, {kPlayNormal, 5, 19}, {kPlayFloor, 5, 19}};
  for (const Case& c : cases) {
    game_.playMode = static_cast<GamePlay::PlayMode>(c.mode);
    // Every value is made stale in each round, so the checks below can pass only through Reset.
    r->score = 900;
    r->combo = r->maxCombo = 12;
    r->hp = 1;
    r->AddJudgement({0, 0, 0, 0});
    r->Reset();
    EXPECT_EQ(r->damagePerMiss, c.damage) << c.mode;
    EXPECT_EQ(r->regenPerHit, c.regen) << c.mode;
    EXPECT_EQ(r->hp, 12000);
    EXPECT_EQ(r->GetMaxHp(), 12000);
    EXPECT_EQ(PlayStatistics::GetInstance()->startHp, 12000);
    EXPECT_EQ(r->score + r->combo + r->maxCombo, 0);
    EXPECT_TRUE(r->judgements.empty());
  }
  EXPECT_EQ(r->invincibleDuration, 3000);
  EXPECT_EQ(r->survivalClock[2], 777);

  r->AddMaxHp(3);
  // The argument is neither HP nor a percentage of the current maximum: 3 adds 300 to 12000, where
  // 3 percent would add 360.
  EXPECT_EQ(r->GetMaxHp(), 12300);
  // The fixture does not reset the skill state, so these values are put in place for the tests
  // that run later.
  skills->maxHp = 10000;
  skills->damage = 950;
}

TEST_F(PlayTest, RewardValuesClampTheirIndex) {
  const int32_t values[5] = {10, 20, 30, 40, 50};
  PlayResult* r = PlayResult::GetInstance();
  r->SetRewardValues(values, 1);
  EXPECT_EQ(r->GetRewardValue(0), 10);
  EXPECT_EQ(r->GetRewardValue(4), 50);
  // An index past the five values reads the last one.
  EXPECT_EQ(r->GetRewardValue(9), 50);
  EXPECT_EQ(r->GetRewardFlag(), 1);
  EXPECT_EQ(r->GetRevivePrice(2), 30);
}
