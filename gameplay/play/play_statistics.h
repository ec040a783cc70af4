// What happened during the running song beyond score and combo, copied into
// the result request that ends it. Reset at every song start.
#pragma once

#include <cstdint>

namespace GamePlay {

class PlayStatistics {
 public:
  static PlayStatistics* GetInstance();

  // Every field 0 except the two minimums (-1); the shield stamp stays.
  void Reset();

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
  int32_t saveCount = 0;
  uint16_t offsetHistogram[10] = {};
  int32_t upgradeCount = 0;
  int32_t deathCount = 0;
  int32_t shieldMax = 0;
  int32_t shieldTotal = 0;
  uint32_t pauseStart = 0;
  uint32_t itemEffectStart = 0;
  uint32_t shieldStart = 0;

 private:
  PlayStatistics() = default;
};

}  // namespace GamePlay
