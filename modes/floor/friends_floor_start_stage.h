// The start of a friends' floor.
#pragma once

#include <cstdint>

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

  // The friends' floor being played; its result shows and shares it.
  int32_t floorNumber = 0;
};

}  // namespace GamePlay
