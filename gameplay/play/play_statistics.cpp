/*
 * Gathers timings, damage, regeneration and hit offsets while a song runs, then copies them into
 * the block of a result request. Timers work in pairs: a start call stamps the clock, the end call
 * adds the difference to a total. The public Fill functions share one private Fill and differ only
 * in where the end HP comes from and whether the save count is written. One object serves key mode
 * and PaPa alike.
 */
#include "gameplay/play/play_statistics.h"

#include <cstdlib>

#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_result.h"
#include "net/protocol/play_result_stats.h"
#include "platform/clock.h"

namespace GamePlay {
namespace {

void Record(int32_t amount, int32_t& total, int32_t& max, int32_t& min) {
  total += amount;
  if (amount > max) max = amount;
  // -1 means nothing recorded yet, so the first amount becomes the minimum. Amounts 30 and 10 give
  // total 40, max 30, min 10.
  if (min == -1 || amount < min) min = amount;
}

}  // namespace

PlayStatistics* PlayStatistics::GetInstance() {
  static PlayStatistics* instance = new PlayStatistics();
  return instance;
}

void PlayStatistics::Reset() {
  // Kept over the reset so that an EndShieldTimer still to come measures from its real start, not
  // from 0.
  uint32_t keepShieldStart = shieldStart;
  *this = PlayStatistics();
  shieldStart = keepShieldStart;
}

void PlayStatistics::StartPause() { pauseStart = GetTimeMs(); }

void PlayStatistics::EndPause() {
  const uint32_t now = GetTimeMs();
  const uint32_t d = now - pauseStart;
  // From 1000 to 1250 adds 250 to the pause; a reading below pauseStart goes to the other total.
  if (now >= pauseStart && d != 0) pauseTotal += static_cast<int32_t>(d);
  else clockAnomalyTotal += static_cast<int32_t>(d);
}

void PlayStatistics::StartItemTimer() { itemEffectStart = GetTimeMs(); }
// The unsigned subtraction stays right when the 32-bit clock wraps once between the two calls.
void PlayStatistics::EndItemTimer() { itemEffectTotal += static_cast<int32_t>(GetTimeMs() - itemEffectStart); }

void PlayStatistics::StartShieldTimer() { shieldStart = GetTimeMs(); }
void PlayStatistics::EndShieldTimer() {
  const int32_t d = static_cast<int32_t>(GetTimeMs() - shieldStart);
  if (d > shieldMax) shieldMax = d;
  shieldTotal += d;
}

void PlayStatistics::AddHitOffset(int ms) {
  const long a = std::labs(static_cast<long>(ms));
  // Also keeps the index inside the ten buckets: 100 gives (100 - 1) / 10 = 9.
  if (a > 100) return;
  // Early and late hits share buckets: -25 and 25 both give 24 / 10 = 2.
  const long bucket = a <= 10 ? 0 : (a - 1) / 10;
  ++offsetHistogram[bucket];
}

void PlayStatistics::AddDamage(int32_t amount) {
  ++damageCount;
  Record(amount, damageTotal, damageMax, damageMin);
}

void PlayStatistics::AddRegen(int32_t amount) {
  ++regenCount;
  Record(amount, regenTotal, regenMax, regenMin);
}

void PlayStatistics::Fill(PlayResultStats& body, int32_t endHp, bool withSaveCount) const {
  auto u32 = [](int32_t v) { return static_cast<uint32_t>(v); };
  body.timeStamp = static_cast<uint32_t>(lb::WallClockSeconds());
  body.pauseTime = u32(pauseTotal);
  body.clockStallTime = u32(clockAnomalyTotal);
  body.missCount = missCount;
  body.damageCount = damageCount;
  body.damageTotal = u32(damageTotal);
  body.damageMax = u32(damageMax);
  // Without this the unset -1 would be sent as 4294967295.
  body.damageMin = damageMin <= 0 ? 0 : u32(damageMin);
  body.itemEffectTime = u32(itemEffectTotal);
  body.hitCount = u32(hitCount);
  body.regenCount = u32(regenCount);
  body.regenTotal = u32(regenTotal);
  body.regenMax = u32(regenMax);
  body.regenMin = regenMin <= 0 ? 0 : u32(regenMin);
  body.startHp = u32(startHp);
  body.endHp = u32(endHp);
  // When not asked for, the field keeps what the caller had in it.
  if (withSaveCount) body.itemSaveCount = u32(saveCount);
  for (int i = 0; i < 10; ++i) body.hitOffsetBuckets[i] = offsetHistogram[i];
  body.itemSaveCount2 = u32(upgradeCount);
  body.zeroHpCount = u32(deathCount);
  body.longestFrameGap = u32(shieldMax);
  body.totalFrameGap = u32(shieldTotal);
}

void PlayStatistics::FillGameResult(PlayResultStats* body) const {
  if (body) Fill(*body, PlayResult::GetInstance()->hp, false);
}
void PlayStatistics::FillFloorResult(PlayResultStats* body) const {
  if (body) Fill(*body, PlayResult::GetInstance()->hp, true);
}
void PlayStatistics::FillRaceResult(PlayResultStats* body) const {
  if (body) Fill(*body, PlayResult::GetInstance()->hp, false);
}
void PlayStatistics::FillPaPaResult(PlayResultStats* body) const {
  if (body) Fill(*body, PaPaPlayState::GetInstance()->hp, true);
}
void PlayStatistics::FillSurviveResult(PlayResultStats* body) const {
  if (body) Fill(*body, PaPaPlayState::GetInstance()->hp, true);
}

}  // namespace GamePlay
