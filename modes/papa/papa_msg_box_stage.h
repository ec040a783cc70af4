// The PaPa message box.
#pragma once

#include "app/stage.h"

namespace GamePlay {

// Has no behaviour of its own: it reports its stage id and hands the game to IStage.
class PaPaMsgBoxStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaMsgBox;

  explicit PaPaMsgBoxStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
