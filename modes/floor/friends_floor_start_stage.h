// The start of a friends' floor.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class FriendsFloorStartStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kFriendsFloorStart;

  explicit FriendsFloorStartStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
