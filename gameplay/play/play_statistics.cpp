#include "gameplay/play/play_statistics.h"

namespace GamePlay {

PlayStatistics* PlayStatistics::GetInstance() {
  static PlayStatistics* instance = new PlayStatistics();
  return instance;
}

void PlayStatistics::Reset() {
  uint32_t keepShieldStart = shieldStart;
  *this = PlayStatistics();
  shieldStart = keepShieldStart;
}

}  // namespace GamePlay
