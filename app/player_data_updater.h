// Keeps the player's values (coins, diamonds, levels) in step with the
// server's answers and tells the screens when they change.
#pragma once

#include "app/msg_hander.h"

namespace GamePlay {

class PlayerDataUpdater : public MsgHander {
 public:
  static PlayerDataUpdater* GetInstance();
  void HanderMessage(const MessageRecord* record) override;
  // Per frame, with the frame time.
  void Update(int elapsedMs);

 private:
  PlayerDataUpdater() = default;
};

}  // namespace GamePlay
