// What happened during the running song beyond score and combo, copied into
// the result request that ends it. Reset at every song start (key mode and
// PaPa). Times come from the game's millisecond clock.
#pragma once

#include <cstdint>

struct PlayResultStats;

namespace GamePlay {

class PlayStatistics {
 public:
  static PlayStatistics* GetInstance();

  // Every field 0 except the two minimums (-1); the shield stamp stays.
  void Reset();

  void StartPause();
  // A pause the clock did not move forward through (or moved back) goes to
  // clockAnomalyTotal instead of pauseTotal.
  void EndPause();
  void StartItemTimer();
  void EndItemTimer();
  void StartShieldTimer();
  void EndShieldTimer();
  // Buckets of 10 ms by absolute offset; above 100 ms nothing.
  void AddHitOffset(int ms);
  void AddDamage(int32_t amount);
  void AddRegen(int32_t amount);

  // Copy the statistics into the block of a result request: the time,
  // every figure (the minimums 0 when nothing was recorded), the end HP
  // and the save count, as each request carries them. A null block is
  // left alone.
  // 214: HP of the play result; no save count (the block has no place).
  void FillGameResult(PlayResultStats* body) const;
  // Sub-message 310: HP of the play result, the save count.
  void FillFloorResult(PlayResultStats* body) const;
  // Sub-message 320: HP of the play result; the save count's place keeps
  // what the builder put there.
  void FillRaceResult(PlayResultStats* body) const;
  // Sub-messages 391 and 454: HP of the PaPa play, the save count.
  void FillPaPaResult(PlayResultStats* body) const;
  void FillSurviveResult(PlayResultStats* body) const;

  int32_t pauseTotal = 0;
  int32_t clockAnomalyTotal = 0;
  uint16_t missCount = 0;
  uint16_t damageCount = 0;
  int32_t damageTotal = 0;
  int32_t damageMax = 0;
  int32_t damageMin = -1;
  int32_t itemEffectTotal = 0;
  int32_t hitCount = 0;
  int32_t regenCount = 0;
  int32_t regenTotal = 0;
  int32_t regenMax = 0;
  int32_t regenMin = -1;
  int32_t startHp = 0;
  int32_t saveCount = 0;  // misses turned into hits by skills 8, 13 and protect items
  uint16_t offsetHistogram[10] = {};
  int32_t upgradeCount = 0;  // lesser hits raised by skills 9, 17 and upgrade items
  int32_t deathCount = 0;
  int32_t shieldMax = 0;
  int32_t shieldTotal = 0;
  uint32_t pauseStart = 0;
  uint32_t itemEffectStart = 0;
  uint32_t shieldStart = 0;

 private:
  PlayStatistics() = default;
  void Fill(PlayResultStats& body, int32_t endHp, bool withSaveCount) const;
};

}  // namespace GamePlay
