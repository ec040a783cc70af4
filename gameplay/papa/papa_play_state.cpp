/*
 * Keeps the tally of one play in a process-wide object. BeginSong clears it, ApplyJudgement works
 * each judgement into HP, combo, score and gauge, and ComputeEndBonus turns the totals into the
 * final score. AssignLane has to run before ApplyJudgement for the same note, because the slot
 * records the combo as it stood before. The level is derived from levelPoints and is recomputed
 * whenever a judgement is applied.
 */
#include "gameplay/papa/papa_play_state.h"

#include <algorithm>
#include <cmath>

#include "data/game_config.h"
#include "data/table_records.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/play/skill_effect_state.h"
#include "platform/services.h"

namespace GamePlay {

namespace {

constexpr int32_t kStartPoints = 36;
constexpr int32_t kScoreOfGrade[3] = {12, 10, 5};

void PlatformVibrate() {
  if (DeviceModelVibrates()) Vibrate();
}

PaPaPlayState::Vibrator gVibrator = &PlatformVibrate;

}  // namespace

float PaPaPlayState::gaugeFactor = 1.0f;

PaPaPlayState* PaPaPlayState::GetInstance() {
  // Never deleted, so it stays valid while other static objects are destroyed.
  static PaPaPlayState* instance = new PaPaPlayState();
  return instance;
}

void PaPaPlayState::SetVibrator(Vibrator vibrator) { gVibrator = vibrator ? vibrator : &PlatformVibrate; }

// [SECTION] lane slots

void PaPaPlayState::ResetLanes() {
  for (LaneSlot& slot : lanes) {
    // The raw grade outlives the reset, so a freed slot still holds the last one it carried.
    const int32_t raw = slot.rawGrade;
    slot = LaneSlot{};
    slot.rawGrade = raw;
  }
}

void PaPaPlayState::ResetFreeLanes() {
  for (LaneSlot& slot : lanes) {
    if (slot.pending != 0) continue;
    const int32_t raw = slot.rawGrade;
    slot = LaneSlot{};
    slot.rawGrade = raw;
  }
}

void PaPaPlayState::AssignLane(int32_t touchId, NoteBase* note, int32_t finalGrade, int32_t rawGrade) {
  for (LaneSlot& slot : lanes) {
    if (slot.used) continue;
    slot.combo = combo;
    slot.touchId = touchId;
    slot.note = note;
    slot.finalGrade = finalGrade;
    slot.rawGrade = rawGrade;
    // pending is not set here: a free slot already holds 1 from its reset, which keeps
    // ResetFreeLanes away until the scene has shown it.
    slot.used = 1;
    return;
  }
}

// [SECTION] the song

void PaPaPlayState::BeginSong(int32_t notes) {
  ResetLanes();
  noteCount = notes;
  combo = maxCombo = misses = headHits = score = finalScore = 0;
  accuracy = comboRatio = 0.0f;
  allHigh = 0;
  std::fill(std::begin(gradeCounts), std::end(gradeCounts), 0);
  spare = 0;
  // invincibleDuration keeps its value, but with the time at 0 no protection runs. The reward
  // values are kept as well.
  invincibleTime = 0;
  judgements.clear();
  gaugeFactor = 1.0f;

  const GameInfo& info = GameConfig::GetInstance()->info;
  int64_t points = kStartPoints;
  if (const PapaSongRow* row = StartedPaPaSongRow(); row && row->level <= info.PapaAddtionStarMaxLevel)
    points += info.PapaAddtionStarNum;
  // The bonus comes from a file the server replaces: the gauge never
  // starts outside its range.
  levelPoints = static_cast<float>(std::clamp<int64_t>(points, 0, static_cast<int64_t>(kMaxLevelPoints)));
  // Without a bonus the 36 start points give 36 / 36 + 1 = level 2.
  level = PointsToLevel(static_cast<int32_t>(levelPoints));

  hp = maxHp = SkillEffectState::GetInstance()->GetMaxHp();
  PlayStatistics::GetInstance()->startHp = maxHp;
}

int32_t PaPaPlayState::ScoreOfGrade(int32_t grade) {
  return grade >= 0 && grade <= 2 ? kScoreOfGrade[grade] : 0;
}

void PaPaPlayState::ApplyJudgement(int32_t kind, int32_t grade, uint8_t randomMark, uint8_t head) {
  const SkillEffectState* skills = SkillEffectState::GetInstance();
  PlayStatistics* stats = PlayStatistics::GetInstance();
  if (grade >= 0 && grade <= 2) {
    ++stats->hitCount;
    if (hp < maxHp) {
      const int32_t before = hp;
      // The sum is made in 64 bits so a large regeneration cannot overflow. The statistics get
      // only what was gained: 95 HP of 100 with a regeneration of 10 records 5.
      hp = static_cast<int32_t>(std::min<int64_t>(int64_t{hp} + skills->GetRegen(), maxHp));
      if (hp > before) stats->AddRegen(hp - before);
    }
    ++combo;
    maxCombo = std::max(maxCombo, combo);
    score += ScoreOfGrade(grade);
    ++gradeCounts[grade];
    // Later points of a hold add to score and combo but not to the gauge or headHits, so a note
    // counts there once.
    if (head) {
      if (grade <= 1) {
        const float raised = levelPoints + gaugeFactor;
        // A factor that is not a number would poison the gauge for the song.
        if (std::isfinite(raised)) levelPoints = std::min(raised, kMaxLevelPoints);
      }
      ++headHits;
    }
  } else if (grade == 3) {
    ++misses;
    ++stats->missCount;
    // The order matters: while protection runs, UsePlayItem is not called, so no item is asked
    // for.
    if (!ProtectionRunning() && !UsePlayItem(kMissGuardItem)) {
      const int32_t damage = skills->GetDamage();
      hp = static_cast<int32_t>(std::max<int64_t>(int64_t{hp} - damage, 0));
      // Records the full damage even when less HP was left: 3 HP and a damage of 10 end at 0 and
      // record 10.
      stats->AddDamage(damage);
    }
    const GameConfig* config = GameConfig::GetInstance();
    // Must come before the combo is cleared; a miss vibrates only after at least 51 hits in a row.
    if (combo >= kVibrateFromCombo && config->IsShake()) gVibrator();
    combo = 0;
    levelPoints = std::max(levelPoints - static_cast<float>(config->info.PaPaMissReduceStarValue), 0.0f);
  }
  level = PointsToLevel(static_cast<int32_t>(levelPoints));
  // A grade outside 0 to 3 changes no counter but is still listed, so ComputeEndBonus counts it as
  // judged.
  judgements.push_back({kind, grade, randomMark, head});
}

// Adds to finalScore, which BeginSong sets to 0, so a second call for the same song would count
// everything twice.
void PaPaPlayState::ComputeEndBonus() {
  int32_t best = 0, high = 0;
  for (const PaPaJudgement& j : judgements) {
    best += j.grade == 0;
    high += j.grade == 1;
  }
  const size_t judged = judgements.size();
  allHigh = static_cast<size_t>(best + high) == judged ? 1 : 0;
  // A song without notes or without judgements has no ratio to speak of.
  accuracy = noteCount > 0 ? static_cast<float>(headHits) / static_cast<float>(noteCount) : 0.0f;
  finalScore += score;
  // Divides by judgements rather than notes, since later hold points raise the combo too.
  comboRatio = judged > 0 ? static_cast<float>(maxCombo) / static_cast<float>(judged) : 0.0f;
  if (comboRatio <= 0.3f)
    finalScore += 10;
  else if (comboRatio <= 0.6f)
    finalScore += 80;
  // The bonus of a play without a miss, not the all-combo mark: a hold let
  // go early leaves points unjudged without a miss, and keeps the bonus.
  if (misses == 0) finalScore += 80;
  if (allHigh) finalScore += 150;
  if (level == 5)
    finalScore += 80;
  else if (level == 4)
    finalScore += 40;
  else if (level == 3)
    finalScore += 20;
}

// [SECTION] level, points and rewards

int32_t PaPaPlayState::LevelToPoints(int32_t l) {
  // Level 5 already gives (5 - 1) * 36 = 144, the gauge's maximum, so higher levels answer the
  // same.
  if (l > kMaxLevel) return static_cast<int32_t>(kMaxLevelPoints);
  return (std::max(l, 1) - 1) * kPointsPerLevel;
}

// 71 points are still level 2 and 72 are level 3; the clamp keeps negative or excessive points
// within 1 to 5.
int32_t PaPaPlayState::PointsToLevel(int32_t points) { return std::clamp(points / kPointsPerLevel + 1, 1, kMaxLevel); }

void PaPaPlayState::SetRewardValues(const int32_t values[5]) {
  if (values) std::copy(values, values + 5, rewardValues);
}

int32_t PaPaPlayState::GetRewardValue(int index) const { return rewardValues[std::clamp(index, 0, 4)]; }

}  // namespace GamePlay
