// The reward box stage (24). The caller names the box first (SetBoxType,
// and for a short floor's node box whether the player goes back to the
// short floors), then changes to this stage. Its screen is not built yet:
// the stage says so and goes back to the floor start, which asks the
// server again, so a waiting box shows there as it still waits.
#pragma once

#include <cstdint>

#include "app/stage.h"

namespace GamePlay {

class RewardBoxStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRewardBox;
  // Box types of the floor modes.
  static constexpr int32_t kFloorBox = 0;
  static constexpr int32_t kShortFloorNodeBox = 1;

  explicit RewardBoxStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  void SetBoxType(int32_t type) { boxType = type; }

  bool returnToShortFloor = false;
  int32_t boxType = kFloorBox;

 private:
  bool entered_ = false;
};

}  // namespace GamePlay
