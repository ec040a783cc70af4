// The logo shown after the start-up logo.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class LogoStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kLogo;

  explicit LogoStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
