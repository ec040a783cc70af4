/*
 * Keeps the one process-wide result of a key-mode song and derives report codes and the rank from
 * it. Reset takes the HP figures from the skill state and empties the judgement list.
 * GetReportGrade and ComputeRank later work from that list, not from the score.
 */
#include "gameplay/play/play_result.h"

#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/play/score_calculator.h"
#include "gameplay/play/skill_effect_state.h"

namespace GamePlay {

PlayResult* PlayResult::GetInstance() {
  static PlayResult* instance = new PlayResult();
  return instance;
}

void PlayResult::Reset() {
  score = 0;
  combo = 0;
  maxCombo = 0;
  accuracy = 0.0f;
  const SkillEffectState* skills = SkillEffectState::GetInstance();
  hp = maxHp = skills->GetMaxHp();
  // PlayStatistics::Reset zeroes startHp, so it has to run before this, not after.
  PlayStatistics::GetInstance()->startHp = maxHp;
  damagePerMiss = skills->GetDamage();
  regenPerHit = skills->GetRegen();
  if (CurrentPlayMode() == kPlaySurvival) {
    damagePerMiss *= 12;
    regenPerHit = 0;
  }
  judgements.clear();
}

void PlayResult::SetRewardValues(const int32_t values[5], int32_t flag) {
  for (int i = 0; i < 5; ++i) rewardValues_[i] = values[i];
  rewardFlag_ = flag;
}

int32_t PlayResult::GetRewardValue(int index) const {
  // An index of -1 reads the first value, 7 the fifth.
  if (index < 0) index = 0;
  return rewardValues_[index > 4 ? 4 : index];
}

void PlayResult::AddMaxHp(int32_t n) {
  // n = 3 adds 3 x 10000 x 0.01 = 300; hp stays as it is.
  maxHp = static_cast<int32_t>(static_cast<float>(maxHp) + static_cast<float>(n) * 10000.0f * 0.01f);
}

// The counters are added to, not set, so callers zero them first.
void PlayResult::CountJudgements(int32_t& hits, int32_t& lesser, int32_t& misses) const {
  for (const ResultJudgement& j : judgements) {
    if (j.grade >= 0 && j.grade <= 3) ++hits;
    else if (j.grade == kGradeLesserHit) ++lesser;
    else if (j.grade == kGradeMiss) ++misses;
  }
}

int32_t PlayResult::GetReportGrade(int n) const {
  if (n < 0 || static_cast<size_t>(n) >= judgements.size()) return 10;
  int32_t g = judgements[static_cast<size_t>(n)].grade;
  return g >= 0 && g <= 4 ? g + 5 : 10;
}

int32_t PlayResult::ComputeRank() {
  const int points = CountJudgePoints(*SongChart::GetInstance());
  int32_t hits = 0, lesser = 0, misses = 0;
  CountJudgements(hits, lesser, misses);
  const int n = static_cast<int>(judgements.size());

  accuracy = points > 0 ? static_cast<float>(hits + lesser) / static_cast<float>(points) : 0.0f;
  // Lesser hits count in the accuracy, but reach the rank only through n.
  return ScoreCalculator::RankOf(points, hits, misses, n);
}

}  // namespace GamePlay
