// The running state of one PaPa-mode play. Only its fields are here so far;
// the PaPa play stage fills them and grows the rules in this class.
#pragma once

#include <cstdint>

namespace GamePlay {

class PaPaPlayState {
 public:
  static PaPaPlayState* GetInstance();

  int32_t maxCombo = 0;
  int32_t combo = 0;
  int32_t level = 2;
  float levelPoints = 0.0f;
  int32_t hp = 0;
  int32_t maxHp = 0;
  int32_t score = 0;
  int32_t finalScore = 0;
  float accuracy = 0.0f;
  int32_t headHits = 0;
  int32_t misses = 0;
  uint8_t allHigh = 0;
  float comboRatio = 0.0f;
  int32_t rewardValues[5] = {};
  int32_t invincibleTime = 0;
  int32_t invincibleDuration = 0;

 private:
  PaPaPlayState() = default;
};

}  // namespace GamePlay
