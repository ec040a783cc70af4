// The tutorial.
#pragma once

#include "app/stage.h"

namespace GamePlay {

// Passes the player straight on: Enter and Leave do nothing, and Update changes to the main page.
class LearnStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kLearn;

  explicit LearnStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
