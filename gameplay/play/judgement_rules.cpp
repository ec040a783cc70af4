#include "gameplay/play/judgement_rules.h"

#include <algorithm>

#include "data/game_config.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/play/score_calculator.h"
#include "gameplay/play/skill_effect_state.h"
#include "platform/log.h"
#include "platform/services.h"

namespace GamePlay {
namespace {

constexpr int kVibrateComboAbove = 100;

void ApplyHit(int finalGrade, PlayResult& result, PlayStatistics& stats) {
  ++stats.hitCount;
  if (result.hp < result.maxHp) {
    const int32_t before = result.hp;
    result.hp = static_cast<int32_t>(std::min<int64_t>(int64_t{result.hp} + result.regenPerHit, result.maxHp));
    // Only a real gain counts: a hit without regeneration restored nothing.
    if (result.hp > before) stats.AddRegen(result.hp - before);
  }
  ScoreCalculator::CountHit(result.score, result.combo, result.maxCombo, finalGrade);
}

void ApplyMiss(PlayResult& result, PlayStatistics& stats, bool superTime) {
  if (result.combo > kVibrateComboAbove && DeviceModelVibrates() && GameConfig::GetInstance()->IsShake()) Vibrate();
  if (!superTime) result.combo = 0;
  ++stats.missCount;
  if (!superTime && !IsItemEffectRunning()) {
    const float maxHp = static_cast<float>(result.maxHp);
    if (UsePlayItem(kItemMissGuard)) {
      // the item took the miss
    } else if (static_cast<float>(result.hp) <= maxHp * 0.1f && UsePlayItem(kItemLastStand)) {
      // the item took the miss
    } else {
      const int32_t before = result.hp;
      // While a shield runs the miss costs nothing, yet it still counts as
      // damage taken.
      if (result.invincibleTime <= 0) result.hp -= result.damagePerMiss;
      if (before >= 1) stats.AddDamage(result.damagePerMiss);
    }
  }
  if (static_cast<float>(result.hp) < static_cast<float>(result.maxHp) * 0.2f) UsePlayItem(kItemLowHpGuard);
  if (result.hp < 1) ++stats.deathCount;
}

}  // namespace

JudgementOutcome ApplyJudgementRules(const ChartNote* note, int grade, int strictGrade, int kind, int hitOffset,
                                     int lane, int touchTime, int ordinal) {
  SkillEffectState* skills = SkillEffectState::GetInstance();
  PlayResult& result = *PlayResult::GetInstance();
  PlayStatistics& stats = *PlayStatistics::GetInstance();

  JudgementOutcome out;
  out.finalGrade = skills->ResolveJudgement(grade, strictGrade, lane);
  skills->CountSuperTimeHit(note ? note->index : -1, grade);
  out.hitOffset = grade != kGradeMiss && out.finalGrade == grade ? hitOffset : -1;
  ScoreCalculator::GetInstance()->CountFinal(out.finalGrade);

  if (out.finalGrade >= 0 && out.finalGrade <= kGradeLesserHit) ApplyHit(out.finalGrade, result, stats);
  else if (out.finalGrade == kGradeMiss) ApplyMiss(result, stats, skills->IsSuperTimeRunning());

  result.AddJudgement({out.finalGrade, kind, touchTime, ordinal});
  // Only hits have an offset: a slide arriving before its window (grade
  // -1) is recorded above and counts nowhere else.
  if (out.hitOffset != -1 && out.finalGrade >= 0 && out.finalGrade <= kGradeLesserHit) stats.AddHitOffset(out.hitOffset);
  return out;
}

}  // namespace GamePlay
