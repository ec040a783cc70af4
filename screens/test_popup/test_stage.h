// The test stage (42): shows the test popup. No operation of the game
// changes to it.
#pragma once

#include "core/stage.h"

class TestUIImpl;

namespace GamePlay {

class TestStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kTest;

  explicit TestStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Null until the first entry.
  TestUIImpl* GetWindow() const;
};

}  // namespace GamePlay
