// The winner notice.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class WinnerNotifyStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kWinnerNotify;

  explicit WinnerNotifyStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
