#include "social/player_level.h"

namespace GamePlay {

PlayerLevel* PlayerLevel::GetInstance() {
  static PlayerLevel* instance = new PlayerLevel();
  return instance;
}


}  // namespace GamePlay
