// The tutorial stage: its screen walks the player through the offer, two
// pages and the tutorial game, which the game stages play with the
// tutorial-running flag set and which ends back here.
#pragma once

#include <cstdint>

#include "core/stage.h"

class LearnUIImpl;

namespace GamePlay {

class LearnStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kLearn;

  explicit LearnStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  LearnUIImpl* GetWindow() const;
  // The player's own play speed while the tutorial game plays at 1.
  int32_t savedPlaySpeed = 2;
};

}  // namespace GamePlay
