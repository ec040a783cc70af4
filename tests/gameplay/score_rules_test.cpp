/*
 * Checks how judgements change a play's score, combo, HP and statistics, and how targets and the
 * final grade letter are worked out from those numbers. The score tests start a play with Begin,
 * feed it grades through Judge, and read the effects back from the fixture's shared result_,
 * stats_ and calc_. The requirement tests judge nothing: their SetUp writes fixed totals into the
 * same objects, so each expected text and status can be worked out by hand. The last test needs no
 * play, because the rank depends on its four arguments alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/table_helper.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/judgement_rules.h"
#include "play_rules_fixture.h"

using namespace GamePlay;

namespace lbtest {
namespace {

using ScoreTest = PlayRulesTest;

// The score of n grade-0 hits in whole numbers, band by band.
int32_t ExactMaxScore(int32_t n) {
  // Each constant is the full total of the bands below it: 20 x 200 = 4000, plus 30 x 332 = 13960,
  // plus 50 x 466 = 37260. Changing one band's points therefore means changing every later
  // constant too.
  if (n <= 20) return 200 * n;
  if (n <= 50) return 4000 + 332 * (n - 20);
  if (n <= 100) return 13960 + 466 * (n - 50);
  return 37260 + 600 * (n - 100);
}

// The strict grade follows the grade unless a test gives its own. The default is -2 because -1 is
// a real grade here, used for a slide before its window. There is no note behind these judgements,
// hence the null pointer and the ordinal -1.
JudgementOutcome Judge(int grade, int offset = 0, int strict = -2) {
  return ApplyJudgementRules(nullptr, grade, strict == -2 ? grade : strict, 0, offset, 0, 0, -1);
}

TEST_F(ScoreTest, ComboBandsByTheComboBeforeTheHit) {
  struct Case { int32_t comboBefore; int grade; int32_t points; };
  // The pairs 19/20, 49/50 and 99/100 sit on both sides of a band edge. The combo before the hit
  // picks the band, so the hit that brings the combo to 20 still pays 200 and the next one 332.
  // Grade 5 pays nothing.
  const Case cases[] = {
      {0, 0, 200},   {19, 0, 200}, {20, 0, 332}, {49, 1, 303}, {50, 0, 466},
      {99, 4, 186},  {100, 0, 600}, {100, 3, 489}, {250, 2, 519}, {10, 5, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScoreCalculator::ScoreAfterHit(1000, c.comboBefore, c.grade), 1000 + c.points) << c.comboBefore << "/" << c.grade;

  Begin(kPlayNormal);
  for (int i = 0; i < 20; ++i) Judge(0);
  EXPECT_EQ(result_->score, 4000);  // the 20th hit still at 1.0
  Judge(0);
  EXPECT_EQ(result_->score, 4332);
  EXPECT_EQ(result_->combo, 21);
  EXPECT_EQ(result_->maxCombo, 21);
  // Grade 5 ends the combo but leaves the score and the best combo alone. The hit after it starts
  // again in the lowest band: 4332 + 200 = 4532.
  Judge(5);
  Judge(0);
  EXPECT_EQ(result_->combo, 1);
  EXPECT_EQ(result_->maxCombo, 21);
  EXPECT_EQ(result_->score, 4532);
}

TEST_F(ScoreTest, MaximumScoreIsThePlayWithGradeZeroEverywhere) {
  EXPECT_EQ(ScoreCalculator::MaxScoreOf(120), 49260);
  EXPECT_EQ(ScoreCalculator::MaxScoreOf(88), 31668);
  EXPECT_EQ(ScoreCalculator::MaxScoreOf(0), 0);
  Begin(kPlayNormal);
  // Running to 130 crosses all three band edges, at 20, 50 and 100. Each total is compared with
  // the calculator and with the separate whole-number sum, so an error shared by play and
  // calculator still shows, and ASSERT stops at the first n that differs.
  for (int32_t n = 1; n <= 130; ++n) {
    Judge(0);
    ASSERT_EQ(result_->score, ScoreCalculator::MaxScoreOf(n)) << n;
    ASSERT_EQ(result_->score, ExactMaxScore(n)) << n;
  }
  // A score past the 32-bit range stays at its top.
  EXPECT_EQ(ScoreCalculator::ScoreAfterHit(2147483000, 200, 0), 2147483647);

  // A chart without judge points: maximum 0 and an empty gauge.
  SongChart::GetInstance()->Reset();
  // A leftover count, there to show that ComputeMaxScore also clears the counts of the play
  // before.
  calc_->perfectCount = 3;
  calc_->ComputeMaxScore();
  EXPECT_EQ(calc_->judgePoints, 0);
  EXPECT_EQ(calc_->maxScore, 0);
  EXPECT_EQ(calc_->perfectCount, 0);
  game_.playMode = kPlayFloor;
  skills_->BeginSong();
  EXPECT_EQ(skills_->judgePoints, 0);
  EXPECT_EQ(skills_->GetSuperTimeGauge(), 0);
}

TEST_F(ScoreTest, HitsCountRegenerateAndRecordOffsets) {
  Begin(kPlayFloor, {{kSkillGreatToPerfect, 1}});
  // Ten short of full, so the first hit regains exactly 10 and the later hits nothing. The miss
  // has to come after the hits: HP lost earlier would be regained and raise regenCount above 1.
  result_->hp = 9990;
  const JudgementOutcome a = Judge(0, 10);
  EXPECT_EQ(a.finalGrade, 0);
  EXPECT_EQ(a.hitOffset, 10);
  EXPECT_EQ(result_->hp, 10000);
  Judge(1, 100);  // full HP: nothing regained
  Judge(2, 101);  // beyond the histogram
  Judge(3, -55);
  const JudgementOutcome up = Judge(4, 30);  // raised by skill 9: offset dropped
  EXPECT_EQ(up.finalGrade, 3);
  EXPECT_EQ(up.hitOffset, -1);
  const JudgementOutcome miss = Judge(5, 40);
  EXPECT_EQ(miss.hitOffset, -1);
  const JudgementOutcome early = Judge(-1, 7);  // a slide before its window
  EXPECT_EQ(early.finalGrade, -1);

  // Seven judgements were made, but grade -1 counts as neither hit nor miss; it only adds an entry
  // to the list.
  EXPECT_EQ(stats_->hitCount, 5);
  EXPECT_EQ(stats_->missCount, 1);
  EXPECT_EQ(stats_->regenCount, 1);
  EXPECT_EQ(stats_->regenTotal, 10);
  EXPECT_EQ(stats_->regenMin, 10);
  // Offsets are sorted by size in steps of ten with the upper end included: 10 falls in the first
  // bin, -55 in the sixth and 100 in the last. 101 is out of range and the raised hit's 30 was
  // dropped, so five hits leave three entries.
  const uint16_t histogram[10] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(stats_->offsetHistogram[i], histogram[i]) << i;
  // Grades 0 to 3 all count as perfect. The grade 4 hit was raised to 3 before counting, which
  // makes five perfects and no great.
  EXPECT_EQ(calc_->perfectCount, 5);
  EXPECT_EQ(calc_->greatCount, 0);
  EXPECT_EQ(calc_->missCount, 1);
  ASSERT_EQ(result_->judgements.size(), 7u);
  EXPECT_EQ(result_->judgements[4].grade, 3);
  EXPECT_EQ(result_->judgements[6].grade, -1);
  EXPECT_EQ(result_->combo, 0);

  // A tap's judgement keeps its kind, touch time and ordinal.
  ChartNote note;
  note.index = 42;
  ApplyJudgementRules(&note, 0, 0, 0, 3, 1, 5120, 42);
  const ResultJudgement& j = result_->judgements.back();
  EXPECT_EQ(j.grade, 0);
  EXPECT_EQ(j.touchTime, 5120);
  EXPECT_EQ(j.noteOrdinal, 42);
}

TEST_F(ScoreTest, MissDamageItemsShieldAndSuperTime) {
  struct Case {
    const char* what;
    int32_t hp;
    int32_t shield;
    bool superTime, itemEffect;
    std::vector<std::pair<int32_t, int>> items;
    int32_t wantHp;
    int32_t wantCombo;
    std::vector<int32_t> used;
    int damages, deaths;
  };
  // One miss costs 950 HP. Item 4's limit of 10 % is checked before the damage: at 1001 HP it
  // waits, the miss leaves 51, and item 2 is used after it. Items and a running effect save the HP
  // but not the combo; super time saves both and leaves the item 70 in stock unused. HP is not
  // held at 0, so 900 becomes -50.
  const Case cases[] = {
      {"a miss costs its damage", 10000, 0, false, false, {}, 9050, 0, {}, 1, 0},
      {"item 70 first", 1000, 0, false, false, {{4, 1}, {70, 1}}, 1000, 0, {70}, 0, 0},
      {"exactly 10 % uses item 4", 1000, 0, false, false, {{4, 1}}, 1000, 0, {4}, 0, 0},
      {"above 10 % item 4 waits; below 20 % after it item 2", 1001, 0, false, false, {{4, 1}, {2, 1}}, 51, 0, {2}, 1, 0},
      {"the shield absorbs but the damage counts", 5000, 300, false, false, {}, 5000, 0, {}, 1, 0},
      {"super time keeps combo and HP", 5000, 0, true, false, {{70, 1}}, 5000, 30, {}, 0, 0},
      {"a running item effect costs nothing", 5000, 0, false, true, {{70, 1}}, 5000, 0, {}, 0, 0},
      {"HP below 1 counts a death", 900, 0, false, false, {}, -50, 0, {}, 1, 1},
      {"a miss at HP 0 is no further damage", 0, 0, false, false, {}, -950, 0, {}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new play for each case, since the counts below are those of a single miss.
    Begin(kPlayFloor);
    result_->hp = c.hp;
    result_->combo = 30;
    result_->invincibleTime = c.shield;
    skills_->superTimeLeft = c.superTime ? 1000 : 0;
    items_.effectRunning = c.itemEffect;
    items_.counts.clear();
    items_.used.clear();
    for (auto [id, n] : c.items) items_.counts[id] = n;
    // Protection does not change the grade: a miss that cost nothing is still returned and counted
    // as a miss.
    EXPECT_EQ(Judge(5).finalGrade, 5);
    EXPECT_EQ(result_->hp, c.wantHp);
    EXPECT_EQ(result_->combo, c.wantCombo);
    EXPECT_EQ(items_.used, c.used);
    EXPECT_EQ(stats_->missCount, 1);
    EXPECT_EQ(stats_->damageCount, c.damages);
    // The shield case adds its full 950 here although no HP was lost.
    EXPECT_EQ(stats_->damageTotal, c.damages * 950);
    EXPECT_EQ(stats_->deathCount, c.deaths);
  }
  items_ = FakeItems();
  result_->invincibleTime = 0;
}

// Holds one half-finished play whose values are easy to tell apart, so the number in a text shows
// which source was read.
class RequirementTest : public PlayRulesTest {
 protected:
  void SetUp() override {
    PlayRulesTest::SetUp();
    std::vector<std::pair<int32_t, std::string>> texts;
    // Texts 251 to 278 belong to kinds 1 to 28 and show value and requirement together. The plain
    // ids 7, 16 and 5 below are the ones FormatRequirement reads, which shows the requirement
    // alone.
    for (int kind = 1; kind <= 28; ++kind)
      texts.push_back({kind + 250, kind == 7 ? "grade %s" : kind == 14 ? "no miss %d" : "v%d r%d"});
    texts.push_back({7, "reach %s"});
    texts.push_back({16, "score %d"});
    texts.push_back({5, "%n%s%x combo %d"});
    Texts(texts);
    Begin(kPlayFloor);
    result_->accuracy = 0.905f;
    result_->hp = 5000;
    result_->maxCombo = 40;
    result_->score = 30000;
    calc_->perfectCount = 60;
    calc_->greatCount = 20;
    calc_->missCount = 5;
    // With 100 judge points a count equals its percentage: 60 perfects are also 60 %. The score of
    // 30000 out of 60000 reads as 50 %.
    calc_->judgePoints = 100;
    calc_->maxScore = 60000;
    // In order: best combo, perfects, greats and misses as the server has them, all different from
    // the local 40, 60, 20 and 5.
    floor_.server = {80, 70, 10, 0};
  }
};

TEST_F(RequirementTest, KindsFromThePlayAndTheServer) {
  struct Case { int kind, required, source, status; const wchar_t* text; };
  // Status 1 is met, 2 failed and 0 still open. Kind 5 shows the sources: 40 against 41 is open
  // with source 0, met with source 1 because the server's 80 is read, and failed with source 2,
  // which reads the local 40 again. An upper limit already passed, such as kind 2 with 90 over 89,
  // fails even with source 0. Kinds outside 1 to 28 give an empty text and status 0.
  const Case cases[] = {
      {1, 90, 0, 1, L"v90 r90"},   {1, 91, 0, 0, L"v90 r91"},   {1, 91, 1, 2, L"v90 r91"},
      {2, 90, 0, 1, L"v90 r90"},   {2, 89, 0, 2, L"v90 r89"},
      {3, 50, 0, 1, L"v50 r50"},   {3, 51, 0, 2, L"v50 r51"},   {4, 49, 1, 2, L"v50 r49"},
      {5, 41, 0, 0, L"v40 r41"},   {5, 41, 1, 1, L"v80 r41"},   {5, 81, 1, 2, L"v80 r81"},
      {5, 41, 2, 2, L"v40 r41"},   {6, 40, 0, 1, L"v40 r40"},   {6, 79, 1, 2, L"v80 r79"},
      {7, 6, 0, 0, L"grade SS"},   {7, 9, 1, 0, L"grade "},
      {8, 6, 0, 0, L"v5 r6"},      {8, 1, 1, 2, L"v0 r1"},      {8, 5, 0, 1, L"v5 r5"},
      {8, 6, 2, 0, L"v5 r6"},      {9, 5, 0, 1, L"v5 r5"},      {9, 4, 0, 2, L"v5 r4"},
      {9, 0, 1, 1, L"v0 r0"},      {10, 20, 0, 1, L"v20 r20"},  {11, 9, 1, 2, L"v10 r9"},
      {12, 61, 0, 0, L"v60 r61"},  {12, 61, 1, 1, L"v70 r61"},  {13, 60, 0, 1, L"v60 r60"},
      {14, 0, 0, 2, L"no miss %d"}, {14, 0, 1, 1, L"no miss %d"}, {14, 0, 2, 1, L"no miss %d"},
      {15, 0, 0, 0, L"v%d r%d"},   {15, 0, 1, 1, L"v%d r%d"},
      {16, 30000, 0, 1, L"v30000 r30000"}, {16, 30001, 0, 0, L"v30000 r30001"},
      {16, 30001, 1, 2, L"v30000 r30001"}, {17, 29999, 0, 2, L"v30000 r29999"},
      {18, 0, 0, 2, L"v%d r%d"},
      {19, 60, 0, 1, L"v60 r60"},  {19, 70, 1, 1, L"v70 r70"},  {20, 59, 0, 2, L"v60 r59"},
      {21, 21, 0, 0, L"v20 r21"},  {22, 10, 1, 1, L"v10 r10"},
      {23, 5, 0, 1, L"v5 r5"},     {24, 4, 0, 2, L"v5 r4"},
      {25, 50, 0, 1, L"v50 r50"},  {26, 49, 0, 2, L"v50 r49"},
      {27, 40, 0, 1, L"v40 r40"},  {28, 79, 1, 2, L"v80 r79"},
      {0, 5, 0, 0, L""},           {29, 5, 1, 0, L""},          {-3, 5, 0, 0, L""},
  };
  for (const Case& c : cases) {
    // Both outputs start with values no case expects, so a path that forgets to write one of them
    // fails.
    std::wstring text = L"old";
    int status = -1;
    calc_->EvaluateRequirement(text, c.kind, c.required, c.source, status);
    EXPECT_EQ(status, c.status) << c.kind << " " << c.required << " " << c.source;
    EXPECT_EQ(text, c.text) << c.kind << " " << c.required << " " << c.source;
  }

  // Full HP meets 18; no HP reads 0; no judge points or maximum give 0 %.
  result_->hp = result_->maxHp;
  int status = -1;
  std::wstring text;
  calc_->EvaluateRequirement(text, 18, 0, 0, status);
  EXPECT_EQ(status, 1);
  result_->hp = 0;
  calc_->EvaluateRequirement(text, 3, 0, 0, status);
  EXPECT_EQ(text, L"v0 r0");
  calc_->judgePoints = 0;
  calc_->maxScore = 0;
  // Kind 25 divides by the maximum score and the others by the judge points, so both divisors are
  // 0 here.
  for (int kind : {19, 21, 23, 25, 27}) {
    calc_->EvaluateRequirement(text, kind, 1, 0, status);
    EXPECT_EQ(text, L"v0 r1") << kind;
  }
}

TEST_F(RequirementTest, TargetTextsFromMapStepFloorNodeAndGuildSong) {
  // Without rows: empty text, state 0.
  std::wstring text = L"old";
  int status = -1;
  calc_->FormatTargetText(text, 0, status, false);
  EXPECT_EQ(text, L"");
  EXPECT_EQ(status, 0);
  calc_->FormatTargetText(text, 0, status, true);
  EXPECT_EQ(text, L"");
  calc_->FormatGuildTargetText(text, 0, status);
  EXPECT_EQ(text, L"");

  // A node row holds its id at byte 0, the kind at 4 and the required value at 8: node 7 asks for
  // a score of 25000, which 30000 meets.
  std::string node = Row(16);
  PutI32(node, 0, 7);
  PutI32(node, 4, 16);
  PutI32(node, 8, 25000);
  Table(kTableFloorNode, {node});
  floor_.hasNode = true;
  floor_.nodeId = 7;
  calc_->FormatTargetText(text, 0, status, false);
  EXPECT_EQ(text, L"v30000 r25000");
  EXPECT_EQ(status, 1);
  // The table still holds only node 7, so an id without a row must clear the text left by the call
  // before.
  floor_.nodeId = 8;
  calc_->FormatTargetText(text, 0, status, false);
  EXPECT_EQ(text, L"");

  std::string step = Row(57);
  PutI32(step, 0, 301);
  PutI32(step, 4, 1);
  PutI32(step, 13, 1);
  // The step's kind and required value lie at bytes 21 and 25: a combo of 50. Source 1 is passed
  // below, so the server's 80 meets it where the local 40 would not.
  PutI32(step, 21, 5);
  PutI32(step, 25, 50);
  Table(kTableMap, {step});
  MapProgress::GetInstance()->SetLevel(1);
  MapProgress::GetInstance()->SelectStep(0);
  calc_->FormatTargetText(text, 1, status, true);
  EXPECT_EQ(text, L"v80 r50");
  EXPECT_EQ(status, 1);

  GuildSongRow row{};
  // Here f16 is read as the kind and f20 as the required value: at most 3 misses, failed with 5.
  row.f16 = 9;
  row.f20 = 3;
  guild_.row = &row;
  calc_->FormatGuildTargetText(text, 0, status);
  EXPECT_EQ(text, L"v5 r3");
  EXPECT_EQ(status, 2);
  // The row is a local of this test, so the fixture must not keep its address after the return.
  guild_.row = nullptr;
}

TEST_F(RequirementTest, RequirementTextsAreNeverFormats) {
  std::wstring text;
  calc_->FormatRequirement(text, 7, 5);
  EXPECT_EQ(text, L"reach S");
  calc_->FormatRequirement(text, 16, 1200);
  EXPECT_EQ(text, L"score 1200");
  // A downloaded text with placeholders it has no argument for shows them.
  calc_->FormatRequirement(text, 5, 30);
  // Even the %d stays and the 30 is not filled in. Handed to a printf-style call, this text would
  // take arguments that were never passed, and %n would write through one.
  EXPECT_EQ(text, L"%n%s%x combo %d");
  calc_->FormatRequirement(text, 99, 1);
  EXPECT_EQ(text, L"");
  // Only 1 to 7 have letters; 0 and 8 check that the neighbours on both sides give an empty
  // string.
  const char* letters[] = {"", "D", "C", "B", "A", "S", "SS", "SSS", ""};
  for (int g = 0; g <= 8; ++g) EXPECT_STREQ(GradeLetter(g), letters[g]) << g;
}

// The result's letter from the play's counts, as the server grades a key-mode
// play (grade 7 - rank): the ratio is (perfect-tier hits - 5 x misses) over
// the judgements, so misses weigh heavily; a play of 134 perfect, 6 great and
// 21 misses of 161 notes stands at 0.18 and is a D.
TEST(ResultGrade, LettersFromTheRatioOfHitsLessFiveMissesOverTheJudgements) {
  const struct {
    int32_t judgePoints, hits, misses, judgements;
    const char* letter;
  } cases[] = {
      {100, 100, 0, 100, "SSS"},  // every point, every one best
      {120, 100, 0, 100, "SS"},   // 20 points never judged
      {100, 97, 0, 100, "S"},     // 0.97
      {100, 96, 0, 100, "A"},     // 0.96
      {100, 90, 0, 100, "A"},     // 0.90
      {100, 89, 0, 100, "B"},     // 0.89
      {100, 98, 2, 100, "B"},     // (98 - 10) / 100 = 0.88
      {100, 87, 0, 100, "B"},     // 0.87
      {100, 85, 0, 100, "C"},     // 0.85
      {100, 84, 0, 100, "D"},     // 0.84
      {161, 134, 21, 161, "D"},   // 134 perfect, 6 great, 21 misses: 0.18
      {0, 10, 0, 10, "D"},        // no judge points
      {100, 0, 0, 0, "D"},        // no judgements
  };
  // Rank 0 is the best and becomes grade 7, SSS; rank 6 becomes grade 1, D. The two rows with a
  // zero total expect D, so neither zero may end in a division.
  for (const auto& c : cases)
    EXPECT_STREQ(GradeLetter(7 - ScoreCalculator::RankOf(c.judgePoints, c.hits, c.misses, c.judgements)), c.letter)
        << c.hits << " hits, " << c.misses << " misses of " << c.judgements;
}

}  // namespace
}  // namespace lbtest
