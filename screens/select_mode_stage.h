// Mode selection.
#pragma once

#include "app/stage.h"

namespace GamePlay {

// Declares the mode selection stage, driven through the IStage overrides, with its stage id fixed
// at compile time.
class SelectModeStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kSelectMode;

  explicit SelectModeStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
