/*
 * Turns judged hits into score, rank and the state of song targets. ComputeMaxScore prepares a
 * song: it zeroes the judgement counts and derives the judge points and maximum score that the
 * percentages divide by. During play CountHit advances score and combo in the caller's variables,
 * while CountFinal keeps the counts. The target functions find a kind and value in a table row,
 * and EvaluateRequirement gathers the facts, judges them through the kKinds table and writes the
 * text.
 */
#include "gameplay/play/score_calculator.h"

#include <algorithm>
#include <limits>

#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "platform/text_format.h"

namespace GamePlay {
namespace {

// Indexed by final grade, 0 the best and 5 a miss.
constexpr int32_t kGradePoints[6] = {200, 183, 173, 163, 80, 0};
// The kind whose required value is a grade number, shown as a letter.
constexpr int kKindGrade = 7;

// Takes the combo before the hit, so the 21st hit in a row is the first at 1.66: 200 x 1.66 = 332
// points.
float ComboMultiplier(int32_t comboBefore) {
  if (comboBefore < 20) return 1.0f;
  if (comboBefore < 50) return 1.66f;
  if (comboBefore < 100) return 2.33f;
  return 3.0f;
}

// [SECTION] requirement kinds

enum class Value {
  kNone,
  kHitRatio,
  kHpPercent,
  kMaxCombo,
  kMisses,
  kLesser,
  kPerfect,
  kScore,
  kPerfectPercent,
  kLesserPercent,
  kMissPercent,
  kScorePercent,
  kComboPercent,
};

enum class Rule {
  kAtLeastOpen,     // short of it: open in the running play, failed otherwise
  kAtLeastCounted,  // short of it: open from the running play, failed from the server
  kAtLeast,
  kAtMost,
  kOwn,             // kinds 7, 14, 15, 18 decide by themselves
  kUnknown,
};

// One row per requirement kind: what is measured and how it is compared. A row's position is its
// kind, so rows can't be reordered or removed without changing what the tables' kinds mean.
struct KindRule {
  Value value;
  Rule rule;
  bool server;  // the server result supplies the value
};

// Index = requirement kind.
constexpr KindRule kKinds[] = {
    {Value::kNone, Rule::kUnknown, false},                // 0
    {Value::kHitRatio, Rule::kAtLeastOpen, false},        // 1
    {Value::kHitRatio, Rule::kAtMost, false},             // 2
    {Value::kHpPercent, Rule::kAtLeast, false},           // 3
    {Value::kHpPercent, Rule::kAtMost, false},            // 4
    {Value::kMaxCombo, Rule::kAtLeastOpen, true},         // 5
    {Value::kMaxCombo, Rule::kAtMost, true},              // 6
    {Value::kNone, Rule::kOwn, false},                    // 7 grade letter
    {Value::kMisses, Rule::kAtLeastCounted, true},        // 8
    {Value::kMisses, Rule::kAtMost, true},                // 9
    {Value::kLesser, Rule::kAtLeastCounted, true},        // 10
    {Value::kLesser, Rule::kAtMost, true},                // 11
    {Value::kPerfect, Rule::kAtLeastCounted, true},       // 12
    {Value::kPerfect, Rule::kAtMost, true},               // 13
    {Value::kNone, Rule::kOwn, true},                     // 14 no miss
    {Value::kNone, Rule::kOwn, false},                    // 15 finished
    {Value::kScore, Rule::kAtLeastOpen, false},           // 16
    {Value::kScore, Rule::kAtMost, false},                // 17
    {Value::kNone, Rule::kOwn, false},                    // 18 full HP
    {Value::kPerfectPercent, Rule::kAtLeastCounted, true},  // 19
    {Value::kPerfectPercent, Rule::kAtMost, true},          // 20
    {Value::kLesserPercent, Rule::kAtLeastCounted, true},   // 21
    {Value::kLesserPercent, Rule::kAtMost, true},           // 22
    {Value::kMissPercent, Rule::kAtLeastCounted, true},     // 23
    {Value::kMissPercent, Rule::kAtMost, true},             // 24
    {Value::kScorePercent, Rule::kAtLeastOpen, false},      // 25
    {Value::kScorePercent, Rule::kAtMost, false},           // 26
    {Value::kComboPercent, Rule::kAtLeastOpen, true},       // 27
    {Value::kComboPercent, Rule::kAtMost, true},            // 28
};
// Follows the table's length, so a row added at the end is accepted by RuleOf at once.
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

// An entry kind past the table's is unknown: it counts nothing and stays
// open.
KindRule RuleOf(int kind) {
  // Zero and negative kinds are caught here too, so the index stays inside the table.
  return kind > 0 && kind < kKindCount ? kKinds[kind] : KindRule{Value::kNone, Rule::kUnknown, false};
}

// n x 100 / of in whole numbers; 0 when `of` is not positive.
int32_t Percent(int64_t n, int64_t of) { return of > 0 ? static_cast<int32_t>(n * 100 / of) : 0; }

}  // namespace

// Numbers run from 1 for D to 7 for SSS, the opposite direction to RankOf, where 0 is best. Other
// numbers give an empty string, never null.
const char* GradeLetter(int grade) {
  static constexpr const char* kLetters[] = {"D", "C", "B", "A", "S", "SS", "SSS"};
  return grade >= 1 && grade <= 7 ? kLetters[grade - 1] : "";
}

ScoreCalculator* ScoreCalculator::GetInstance() {
  static ScoreCalculator* instance = new ScoreCalculator();
  return instance;
}

// [SECTION] score

int32_t ScoreCalculator::PointsOf(int finalGrade) {
  return finalGrade >= 0 && finalGrade < 6 ? kGradePoints[finalGrade] : 0;
}

// The fraction is dropped at each hit: score 1000, combo 50 and grade 4 give 2.33 x 80 + 1000 =
// 1186.4, stored as 1186. Above 16777216 a float can't hold every whole number, so sums there are
// rounded.
int32_t ScoreCalculator::ScoreAfterHit(int32_t score, int32_t comboBefore, int finalGrade) {
  // Single precision, as the score has always been counted; a score past
  // the 32-bit range stays at its top instead of wrapping.
  const float next = ComboMultiplier(comboBefore) * static_cast<float>(PointsOf(finalGrade)) + static_cast<float>(score);
  // As a float this literal is 2147483648, so anything that passes the test fits the cast below.
  if (next >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(next);
}

// Raises the combo whatever the grade, so it is for hits only; breaking the combo on a miss is
// left to the caller.
void ScoreCalculator::CountHit(int32_t& score, int32_t& combo, int32_t& maxCombo, int finalGrade) {
  // Saved first because the multiplier depends on the combo before this hit.
  const int32_t comboBefore = combo;
  combo = comboBefore + 1;
  maxCombo = std::max(maxCombo, combo);
  score = ScoreAfterHit(score, comboBefore, finalGrade);
}

int32_t ScoreCalculator::RankOf(int32_t judgePoints, int32_t hits, int32_t misses, int32_t judgements) {
  // Guards the division below; a song without points or judgements gets the lowest rank.
  if (judgePoints <= 0 || judgements <= 0) return 6;
  // The top rank is the full combo's, every point a hit: a record the list
  // holds besides (a slide finished before its window counts nowhere) takes
  // nothing from it.
  if (IsFullCombo(misses, hits, judgePoints)) return 0;
  // Each miss takes away five hits: 99 hits and 1 miss of 100 give 94 / 100 = 0.94, rank 3. Lesser
  // hits only enlarge the divisor: 97 hits and 3 lesser give 0.97, rank 2.
  const float r = static_cast<float>(hits - 5 * misses) / static_cast<float>(judgements);
  // Reached when every judgement is a hit but some points were never judged, as 90 hits of 90
  // judgements on 100 points.
  if (r >= 1.0f) return 1;
  if (r >= 0.97f) return 2;
  if (r >= 0.9f) return 3;
  if (r >= 0.87f) return 4;
  if (r >= 0.85f) return 5;
  return 6;
}

bool ScoreCalculator::IsFullCombo(int64_t misses, int64_t judged, int64_t points) {
  // RankOf passes the hits without the lesser ones, so 99 hits and 1 lesser on 100 points are no
  // full combo there.
  return misses == 0 && judged >= points;
}

int32_t ScoreCalculator::MaxScoreOf(int32_t judgePoints) {
  // Summed hit by hit with the play's own rule, so that an all-perfect play
  // scores exactly the maximum: the band formula in single precision falls
  // short of it (88 points: 31667 against 31668).
  int32_t score = 0;
  // The loop counter is the combo before each hit. 21 points give 20 x 200 + 332 = 4332; zero or
  // fewer points give 0.
  for (int32_t combo = 0; combo < judgePoints; ++combo) {
    score = ScoreAfterHit(score, combo, 0);
    // Further hits can't raise a score that is at the top.
    if (score == std::numeric_limits<int32_t>::max()) break;
  }
  return score;
}

// Belongs at the start of a song: called during play it would lose the counts made so far.
void ScoreCalculator::ComputeMaxScore(const SongChart& chart) {
  perfectCount = 0;
  greatCount = 0;
  missCount = 0;
  judgePoints = CountJudgePoints(chart);
  maxScore = MaxScoreOf(judgePoints);
}

// Uses the loaded chart, so the chart has to be in place first.
void ScoreCalculator::ComputeMaxScore() { ComputeMaxScore(*SongChart::GetInstance()); }

// Groups grades as PlayResult::CountJudgements does, but these counts feed the targets, while the
// rank uses the judgement list. A grade outside 0 to 5 is not counted.
void ScoreCalculator::CountFinal(int finalGrade) {
  if (finalGrade >= 0 && finalGrade <= 3) ++perfectCount;
  else if (finalGrade == 4) ++greatCount;
  else if (finalGrade == 5) ++missCount;
}

// [SECTION] requirements

int32_t ScoreCalculator::RequirementValue(int kind, const PlayFacts& f) {
  const KindRule rule = RuleOf(kind);
  switch (rule.value) {
    case Value::kNone: return 0;
    // The play result keeps the hit ratio as a fraction; targets name it in
    // percent.
    case Value::kHitRatio: return static_cast<int32_t>(f.accuracy * 100.0f);
    // Zero or negative HP shows as 0, never as a negative percentage.
    case Value::kHpPercent: return f.hp < 1 ? 0 : Percent(f.hp, f.maxHp);
    case Value::kMaxCombo: return f.maxCombo;
    case Value::kMisses: return f.miss;
    case Value::kLesser: return f.lesser;
    case Value::kPerfect: return f.perfect;
    case Value::kScore: return f.score;
    case Value::kPerfectPercent: return Percent(f.perfect, f.judgePoints);
    case Value::kLesserPercent: return Percent(f.lesser, f.judgePoints);
    case Value::kMissPercent: return Percent(f.miss, f.judgePoints);
    // Percent multiplies in 64 bits: a score of 30000000 x 100 would not fit in 32. It rounds
    // down, so 995 of 1000 is 99 and misses a target of 100.
    case Value::kScorePercent: return Percent(f.score, f.maxScore);
    case Value::kComboPercent: return Percent(f.maxCombo, f.judgePoints);
  }
  return 0;
}

int ScoreCalculator::RequirementState(int kind, int required, const PlayFacts& f, int source) {
  const KindRule rule = RuleOf(kind);
  const bool fromServer = source == kFromServerResult;
  const int32_t value = RequirementValue(kind, f);
  switch (rule.rule) {
    case Rule::kAtLeastOpen:
      // With a combo of 80 against 100 the running play can still get there, so it stays open;
      // from any other source it has failed.
      return value >= required ? kRequirementMet : source == kFromRunningPlay ? kRequirementOpen : kRequirementFailed;
    case Rule::kAtLeastCounted:
      // Only the server's result can fail these kinds; every other source leaves a shortfall open.
      return value >= required ? kRequirementMet : fromServer ? kRequirementFailed : kRequirementOpen;
    case Rule::kAtLeast: return value >= required ? kRequirementMet : kRequirementFailed;
    // Met from the start and lost once the limit is passed: at most 3 misses holds at 3 and fails
    // at 4.
    case Rule::kAtMost: return value <= required ? kRequirementMet : kRequirementFailed;
    case Rule::kOwn:
      if (kind == 14) {
        if (source != kFromRunningPlay) return f.miss > 0 ? kRequirementFailed : kRequirementMet;
        // A miss settles it at once, but having none so far proves nothing until the play ends.
        return f.miss > 0 ? kRequirementFailed : kRequirementOpen;
      }
      if (kind == 15) return fromServer ? kRequirementMet : kRequirementOpen;
      if (kind == 18) return f.hp == f.maxHp ? kRequirementMet : kRequirementFailed;
      // The grade letter, kind 7, ends here: it is not judged and stays open.
      return kRequirementOpen;
    case Rule::kUnknown: return kRequirementOpen;
  }
  return kRequirementOpen;
}

void ScoreCalculator::EvaluateRequirement(std::wstring& text, int kind, int required, int source, int& status) const {
  const PlayResult* result = PlayResult::GetInstance();
  const KindRule rule = RuleOf(kind);
  const bool fromServer = source == kFromServerResult;

  PlayFacts facts;
  facts.maxCombo = result->maxCombo;
  facts.perfect = perfectCount;
  facts.lesser = greatCount;
  facts.miss = missCount;
  // Kind 14 takes the server's counts for every source but the running play; other kinds need both
  // a server source and a table row that allows it.
  if ((fromServer && rule.server) || (kind == 14 && source != kFromRunningPlay)) {
    const FloorServerResult s = GetFloorServerResult();
    facts.maxCombo = s.maxCombo;
    facts.perfect = s.perfectCount;
    facts.lesser = s.lesserCount;
    facts.miss = s.missCount;
  }
  // Score, HP and accuracy come from the local result even when the counts above are the server's.
  facts.score = result->score;
  facts.hp = result->hp;
  facts.maxHp = result->maxHp;
  facts.judgePoints = judgePoints;
  facts.maxScore = maxScore;
  facts.accuracy = result->accuracy;

  status = RequirementState(kind, required, facts, source);

  // Texts come from downloaded tables: filled by the checked formatter,
  // never used as printf formats.
  const std::string pattern = GameConfig::GetInstance()->GetTableText(kind + TextId::kTargetProgressBase);
  // Kind 7 is also a kOwn kind, so it must be tested first or its letter would be left out. Kinds
  // that compare a number get the current value first, then the required one.
  if (kind == kKindGrade) text = lb::FormatTextW(pattern, {GradeLetter(required)});
  else if (rule.rule == Rule::kOwn) text = lb::FormatTextW(pattern, {});
  else text = lb::FormatTextW(pattern, {RequirementValue(kind, facts), required});
}

void ScoreCalculator::FormatTargetText(std::wstring& text, int source, int& status, bool mapStep) const {
  text.clear();
  // Set before any return, so a missing row leaves an empty text and an open target.
  status = kRequirementOpen;
  int32_t kind = 0, value = 0;
  if (mapStep) {
    const MapRow* row = MapProgress::GetInstance()->GetSelectedStepRow();
    if (!row) return;
    kind = row->GoalKind();
    value = row->GoalValue();
  } else {
    int32_t nodeId = 0;
    const TableReader* tables = TableReader::GetInstance();
    // The node id is filled in by the call in this test and is needed for the lookup below.
    if (!tables || !GetCurrentFloorNodeId(nodeId)) return;
    const FloorNodeRow* row = tables->Find<FloorNodeRow>(nodeId);
    if (!row) return;
    kind = row->goalKind;
    value = row->goalValue;
  }
  EvaluateRequirement(text, kind, value, source, status);
}

void ScoreCalculator::FormatGuildTargetText(std::wstring& text, int source, int& status) const {
  text.clear();
  status = kRequirementOpen;
  const GuildSongRow* row = GetGuildSongRow();
  if (!row) return;
  EvaluateRequirement(text, row->TargetKind(), row->TargetValue(), source, status);
}

void ScoreCalculator::FormatRequirement(std::wstring& text, int kind, int value) const {
  // The kind itself is the text id here, without the base added in EvaluateRequirement; the text
  // names the target alone, without progress.
  const std::string pattern = GameConfig::GetInstance()->GetTableText(kind);
  if (kind == kKindGrade) text = lb::FormatTextW(pattern, {GradeLetter(value)});
  else text = lb::FormatTextW(pattern, {value});
}

}  // namespace GamePlay
