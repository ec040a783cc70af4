// The trial game over (30): entered when a trial play's time is up; it
// names the tried pack and leads to it in the shop.
#pragma once

#include "core/stage.h"

class TestGameOverImpl;

namespace GamePlay {

class TestGameOverStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kTestGameOver;

  explicit TestGameOverStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Null until the first entry, then kept.
  TestGameOverImpl* Screen() const;
};

}  // namespace GamePlay
