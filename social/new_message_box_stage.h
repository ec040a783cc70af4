// Mail.
#pragma once

#include "app/stage.h"

namespace GamePlay {

// Declares a stage that reports kNewMessageBox as its id and adds no state to what IStage holds.
class NewMessageBoxStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kNewMessageBox;

  explicit NewMessageBoxStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
