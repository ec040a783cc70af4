// The PaPa play state: level and points, the song's start, judgements (HP,
// combo, score, gauge, vibration, protection, the miss-guard item), the
// lane slots and the bonus at the song's end.
#include <gtest/gtest.h>

#include "data/game_config.h"
#include "data/table_records.h"
#include "fakes/play_views.h"
#include "gameplay/papa/note_base.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/play/skill_effect_state.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

using namespace GamePlay;

namespace {

// Finds `row` for any song: the started play's.
class FakeSelection : public SongSelectionView {
 public:
  int GetGameKind() const override { return kGamePaPa; }
  // Both ids are ignored. While `row` is null the song counts as unknown, which is the state the
  // fixture starts in.
  const PapaSongRow* FindPaPaRow(int32_t, int32_t) const override { return row; }
  const PapaSongRow* row = nullptr;
};

// SetVibrator takes a plain function, which cannot carry a counter of its own, so the count is
// global and SetUp clears it.
int gVibrations = 0;
void CountVibration() { ++gVibrations; }

// The play state, config, skills and statistics are single objects that outlive each test. SetUp
// therefore sets every value the tests count on, and TearDown detaches the fixture's own members
// before they are destroyed.
class PaPaPlayStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameInfo& info = GameConfig::GetInstance()->info;
    saved_ = info;
    info.PapaAddtionStarMaxLevel = 3;
    info.PapaAddtionStarNum = 40;
    info.PaPaMissReduceStarValue = 18;
    SkillEffectState* skills = SkillEffectState::GetInstance();
    skills->maxHp = 1000;
    skills->regen = 10;
    skills->damage = 100;
    PlayStatistics::GetInstance()->Reset();
    SetSongSelectionView(&selection_);
    // The bonus for easy songs looks up the row of the started play, so a play has to be recorded
    // before BeginSong.
    SetStartedPlayForTesting(PaPaPlayOf(1, 1, -1));
    SetPlayItemView(&items_);
    PaPaPlayState::SetVibrator(&CountVibration);
    gVibrations = 0;
    state_->invincibleDuration = 0;
    // Comes last, because it starts from what was set above: the skills' HP, the started play and
    // the bonus settings.
    state_->BeginSong(10);
  }
  void TearDown() override {
    GameConfig::GetInstance()->info = saved_;
    SetSongSelectionView(nullptr);
    ForgetStartedPlay();
    SetPlayItemView(nullptr);
    PaPaPlayState::SetVibrator(nullptr);
    // The lane slots may still point at notes that lived inside a test, and beginning an empty
    // song lets go of them.
    state_->BeginSong(0);
  }

  GameInfo saved_;
  FakeSelection selection_;
  lbtest::FakeItems items_;
  PaPaPlayState* state_ = PaPaPlayState::GetInstance();
};

TEST_F(PaPaPlayStateTest, LevelsAndPoints) {
  // A level is 36 points wide: 35 is still level 1, 36 is level 2, and 144 reaches level 5, the
  // highest. Points below 0 or above 144 stay at the nearest level.
  const std::pair<int, int> toLevel[] = {{0, 1}, {35, 1}, {36, 2}, {143, 4}, {144, 5}, {500, 5}, {-40, 1}};
  for (auto [points, level] : toLevel) EXPECT_EQ(PaPaPlayState::PointsToLevel(points), level) << points;
  // The way back gives the first point of a level, (level - 1) x 36, so level 3 is 72. Levels
  // outside 1 to 5 are brought in first.
  const std::pair<int, int> toPoints[] = {{0, 0}, {1, 0}, {3, 72}, {5, 144}, {6, 144}, {-2, 0}};
  for (auto [level, points] : toPoints) EXPECT_EQ(PaPaPlayState::LevelToPoints(level), points) << level;
}

TEST_F(PaPaPlayStateTest, StartPointsTakeTheBonusOfLowLevelSongs) {
  EXPECT_EQ(state_->levelPoints, 36.0f) << "no song row: no bonus";
  EXPECT_EQ(state_->level, 2);
  PapaSongRow row{};
  selection_.row = &row;
  // Songs up to level 3, the limit from SetUp, get 40 on top of the usual 36, and 76 lies in level
  // 3. A song of level 4 is past the limit and starts at 36.
  for (auto [songLevel, points, level] : {std::tuple{3, 76.0f, 3}, std::tuple{4, 36.0f, 2}}) {
    row.level = static_cast<uint8_t>(songLevel);
    state_->BeginSong(10);
    EXPECT_EQ(state_->levelPoints, points) << songLevel;
    EXPECT_EQ(state_->level, level) << songLevel;
  }
  // A bonus the server's file makes too large still starts inside the gauge.
  row.level = 1;
  GameConfig::GetInstance()->info.PapaAddtionStarNum = 1000;
  state_->BeginSong(10);
  EXPECT_EQ(state_->levelPoints, 144.0f);
  EXPECT_EQ(state_->hp, 1000);
  EXPECT_EQ(state_->maxHp, 1000);
  EXPECT_EQ(PlayStatistics::GetInstance()->startHp, 1000);
}

TEST_F(PaPaPlayStateTest, HeadHitsFillTheGaugeHoldPointsOnlyScore) {
  // 144 is the top of the gauge, so the hit below scores its 12 and can add nothing more.
  state_->levelPoints = 144.0f;
  state_->ApplyJudgement(kNoteSingle, 0, 0, 1);
  EXPECT_EQ(state_->levelPoints, 144.0f);
  EXPECT_EQ(state_->score, 12);
  state_->levelPoints = 100.0f;
  // The last argument tells a note's head (1) from a later point of a hold (0). A hold point
  // scores and counts in the combo but leaves the gauge and headHits alone.
  state_->ApplyJudgement(kNoteLong, 0, 0, 0);
  EXPECT_EQ(state_->score, 24);
  EXPECT_EQ(state_->levelPoints, 100.0f);
  EXPECT_EQ(state_->headHits, 1);
  // Grades 1 and 2 score 10 and 5; only grades 0 and 1 move the gauge.
  state_->ApplyJudgement(kNoteSingle, 1, 0, 1);
  state_->ApplyJudgement(kNoteSingle, 2, 0, 1);
  // 24 + 10 + 5. The gauge went from 100 to 101 through the grade 1 alone, while headHits took
  // both.
  EXPECT_EQ(state_->score, 39);
  EXPECT_EQ(state_->levelPoints, 101.0f);
  EXPECT_EQ(state_->headHits, 3);
  EXPECT_EQ(state_->combo, 4);
  EXPECT_EQ(state_->level, 3);
  ASSERT_EQ(state_->judgements.size(), 4u);
  EXPECT_EQ(state_->judgements[1].head, 0);
  EXPECT_EQ(state_->judgements[1].kind, kNoteLong);
}

TEST_F(PaPaPlayStateTest, HitsRegainHpUpToTheMaximum) {
  // A hit gives back 10, but only 5 are missing, and the statistics count the 5 really regained.
  state_->hp = 995;
  state_->ApplyJudgement(kNoteSingle, 0, 0, 1);
  EXPECT_EQ(state_->hp, 1000);
  const PlayStatistics* stats = PlayStatistics::GetInstance();
  EXPECT_EQ(stats->regenCount, 1);
  EXPECT_EQ(stats->regenTotal, 5);
  state_->ApplyJudgement(kNoteSingle, 0, 0, 1);
  EXPECT_EQ(stats->regenCount, 1) << "nothing regained, nothing counted";
  EXPECT_EQ(stats->hitCount, 2);
}

TEST_F(PaPaPlayStateTest, MissesCostHpBreakTheComboAndLowerTheGauge) {
  // Each miss costs 100 HP unless protection or a guard item takes it, and the phone vibrates only
  // from a combo above 50. Protection saves the HP but does not stop the vibration. The combo and
  // the gauge suffer in every case.
  struct Case {
    const char* what;
    int combo;
    bool shake;
    bool protection;
    int guards;
    int hp, vibrations;
  } cases[] = {
      {"combo 51 vibrates", 51, true, false, 0, 900, 1},
      {"combo 50 does not", 50, true, false, 0, 900, 0},
      {"vibration off", 60, false, false, 0, 900, 0},
      {"protection runs", 60, true, true, 0, 1000, 1},
      {"a guard item takes it", 5, true, false, 1, 1000, 0},
  };
  lbtest::TempDir data;
  lbtest::ScopedFolders folders("", data.path());
  for (const Case& c : cases) {
    // Brings HP back to 1000 and the misses to 0, so no case inherits the damage of the one
    // before. The values set by hand have to come after it, or they would be overwritten.
    state_->BeginSong(10);
    PlayStatistics::GetInstance()->Reset();
    GameConfig::GetInstance()->SetShake(c.shake);
    items_.counts[PaPaPlayState::kMissGuardItem] = c.guards;
    state_->invincibleDuration = c.protection ? 3000 : 0;
    state_->invincibleTime = c.protection ? 1500 : 0;
    gVibrations = 0;
    state_->combo = c.combo;
    state_->levelPoints = 50.0f;
    // Grade 3 is a miss.
    state_->ApplyJudgement(kNoteSingle, 3, 0, 1);
    EXPECT_EQ(state_->hp, c.hp) << c.what;
    EXPECT_EQ(gVibrations, c.vibrations) << c.what;
    EXPECT_EQ(state_->combo, 0) << c.what;
    // 50 less the 18 that SetUp gives as the cost of a miss.
    EXPECT_EQ(state_->levelPoints, 32.0f) << c.what;
    EXPECT_EQ(state_->misses, 1) << c.what;
    EXPECT_EQ(PlayStatistics::GetInstance()->missCount, 1) << c.what;
    // A miss that protection or an item absorbed is still a miss, but it is not counted as damage.
    EXPECT_EQ(PlayStatistics::GetInstance()->damageCount, c.hp < 1000 ? 1 : 0) << c.what;
  }
  // The last case had one guard item, and taking the hit used it up.
  EXPECT_EQ(items_.counts[PaPaPlayState::kMissGuardItem], 0);
  // HP and the gauge stop at 0.
  state_->invincibleDuration = 0;
  // 40 HP less 100 and 10 points less 18 would both go below zero.
  state_->hp = 40;
  state_->levelPoints = 10.0f;
  state_->ApplyJudgement(kNoteSingle, 3, 0, 1);
  EXPECT_EQ(state_->hp, 0);
  EXPECT_EQ(state_->levelPoints, 0.0f);
  EXPECT_EQ(state_->level, 1);
  // TearDown puts back only `info`, so the vibration setting is switched off here.
  GameConfig::GetInstance()->SetShake(false);
}

TEST_F(PaPaPlayStateTest, LaneSlotsCarryFourJudgementsAFrame) {
  NoteSingle notes[5];
  for (int i = 0; i < 5; ++i) {
    // The lane is assigned before the judgement, which then fills in the rest of that slot. The
    // fifth note comes when all four slots are taken.
    state_->AssignLane(i, &notes[i], 0, 0);
    state_->ApplyJudgement(kNoteSingle, 0, 0, 1);
  }
  // A reference, not a copy: the checks below see the slots change through it.
  const auto& lanes = state_->Lanes();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lanes[i].note, &notes[i]);
    EXPECT_EQ(lanes[i].combo, i) << "the combo before the judgement";
    EXPECT_EQ(lanes[i].used, 1);
  }
  EXPECT_EQ(state_->judgements.size(), 5u) << "the fifth finds no slot and still counts";
  EXPECT_EQ(state_->combo, 5);
  // Only the slots the scene has shown are freed.
  state_->Lanes()[1].pending = 0;
  state_->ResetFreeLanes();
  EXPECT_EQ(lanes[1].used, 0);
  EXPECT_EQ(lanes[1].note, nullptr);
  EXPECT_EQ(lanes[1].pending, 1);
  EXPECT_EQ(lanes[0].used, 1);
  // A new song forgets every note of the old chart.
  state_->BeginSong(3);
  for (const LaneSlot& slot : lanes) EXPECT_EQ(slot.note, nullptr);
}

TEST_F(PaPaPlayStateTest, EndBonus) {
  // The gauge is put at the top so that the play ends at level 5 and earns the largest level
  // bonus.
  state_->levelPoints = 144.0f;
  for (int i = 0; i < 10; ++i) state_->ApplyJudgement(kNoteSingle, 0, 0, 1);
  state_->ComputeEndBonus();
  EXPECT_EQ(state_->finalScore, 430) << "120, ratio 1: 0, no miss 80, all high 150, level 5 80";
  EXPECT_EQ(state_->comboRatio, 1.0f);
  EXPECT_EQ(state_->accuracy, 1.0f);

  // A miss and a good: max combo 3 of 6 (ratio 0.5 adds 80); the gauge
  // fell to level 1, which adds nothing.
  state_->BeginSong(6);
  for (int grade : {0, 0, 3, 0, 2, 0}) state_->ApplyJudgement(kNoteSingle, grade, 0, 1);
  state_->ComputeEndBonus();
  // The miss splits the hits into runs of two and three. The grade 2 does not break the second
  // run, though it costs the bonus for high grades.
  EXPECT_EQ(state_->maxCombo, 3);
  EXPECT_EQ(state_->level, 1);
  EXPECT_EQ(state_->allHigh, 0);
  EXPECT_EQ(state_->finalScore, 12 * 4 + 5 + 80);
  // Five of six were hit: a grade 2 counts in full towards accuracy, and only the miss lowers it.
  EXPECT_FLOAT_EQ(state_->accuracy, 5.0f / 6.0f);

  // Holds let go early: 4 of 10 points never judged, no miss. No all-combo,
  // yet the bonus of no miss.
  state_->BeginSong(10);
  for (int i = 0; i < 6; ++i) state_->ApplyJudgement(kNoteSingle, 0, 0, 1);
  state_->ComputeEndBonus();
  // The level bonus, 80, 40, 20 or nothing, is read from where the gauge ended, so this sum does
  // not depend on how much one hit adds to it.
  const int level = state_->level == 5 ? 80 : state_->level == 4 ? 40 : state_->level == 3 ? 20 : 0;
  EXPECT_EQ(state_->finalScore, 12 * 6 + 80 + 150 + level) << "ratio 1: 0, no miss 80, all high 150";
}

TEST_F(PaPaPlayStateTest, ASongWithoutNotesOrJudgementsDividesByNothing) {
  // With no notes and no judgements both the combo ratio and the accuracy would divide by 0, so
  // each has to come out as 0.
  state_->BeginSong(0);
  state_->ComputeEndBonus();
  EXPECT_EQ(state_->accuracy, 0.0f);
  EXPECT_EQ(state_->comboRatio, 0.0f);
  // A combo ratio of 0 still earns 10. The play ends at its starting level 2, which adds nothing.
  EXPECT_EQ(state_->finalScore, 10 + 80 + 150) << "ratio 0, no miss, nothing but high grades";
}

TEST_F(PaPaPlayStateTest, RewardValues) {
  const int32_t prices[5] = {1, 2, 3, 4, 5};
  state_->SetRewardValues(prices);
  EXPECT_EQ(state_->GetRewardValue(0), 1);
  EXPECT_EQ(state_->GetRewardValue(4), 5);
  // An index outside 0 to 4 takes the nearest end of the table: 9 reads the last value and -1 the
  // first.
  EXPECT_EQ(state_->GetRewardValue(9), 5);
  EXPECT_EQ(state_->GetRewardValue(-1), 1);
}

}  // namespace
