// The player's level and experience, as the server last sent them (the
// login answer and the player-values update). Everything else only reads
// them; the level labels are repainted on every change.
#pragma once

#include <cstdint>

#include "core/msg_hander.h"

namespace GamePlay {

class PlayerLevel : public MsgHander {
 public:
  // Made at start-up, before the first login answer can arrive.
  static PlayerLevel* GetInstance();
  void HanderMessage(const MessageRecord* record) override;
  // Exp / LevelUpExp, unclamped; 1 while no level-up amount is known.
  float GetExpRatio() const;

  int32_t Level = 0;  // at least 1 once a login succeeded
  int32_t Exp = 0;
  int32_t LevelUpExp = 0;

 private:
  PlayerLevel();
};

}  // namespace GamePlay
