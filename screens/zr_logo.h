// The start-up logo, the first stage entered.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class ZRLogo : public IStage {
 public:
  static constexpr int kStageId = StageId::kStartUpLogo;

  explicit ZRLogo(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Per frame whatever the current stage: watches the configuration fetch.
  void PollGameConfig(int elapsedMs);
};

}  // namespace GamePlay
