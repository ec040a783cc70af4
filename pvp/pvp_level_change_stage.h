// The PVP level change (54): a match changed the player's PVP rank level.
// Its screen is not built yet; it keeps what the state stage hands it and
// its back leads to the stage it came from.
#pragma once

#include <cstdint>

#include "app/stage.h"

namespace GamePlay {

class PvpLevelChangeStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpLevelChange;

  explicit PvpLevelChangeStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Where the change returns to, and the new level minus the old.
  void SetChange(int32_t returnStage, int32_t delta) {
    returnStage_ = returnStage;
    delta_ = delta;
  }
  int32_t GetReturnStage() const { return returnStage_; }
  int32_t GetDelta() const { return delta_; }

 private:
  int32_t returnStage_ = StageId::kPvpState;
  int32_t delta_ = 0;
};

}  // namespace GamePlay
