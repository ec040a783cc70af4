// The full-screen message box.
#pragma once

#include "app/stage.h"

namespace GamePlay {

// GetStageId answers with kStageId, so the id read without an instance and the one a live stage
// reports agree.
class MsgBoxStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kMsgBox;

  explicit MsgBoxStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
