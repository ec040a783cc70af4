// The test screen.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class TestStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kTest;

  // Explicit, so a Game pointer is never turned into a stage by an implicit conversion in a call.
  explicit TestStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
