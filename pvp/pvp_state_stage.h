// The state of a PVP match.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class PvpStateStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpState;

  explicit PvpStateStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  // The application came back to the front while this stage is current.
  void OnAppBecomeActive();
  int foregroundCount = 0;
};

}  // namespace GamePlay
