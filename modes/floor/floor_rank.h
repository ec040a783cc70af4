// The floor rank.
#pragma once

#include <cstdint>

#include "app/stage.h"

namespace GamePlay {

class FloorRank : public IStage {
 public:
  static constexpr int kStageId = StageId::kFloorRank;

  explicit FloorRank(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Set by the floor result before it opens the ranks; Enter keeps them.
  // tab 0 to 3; kind 0 floor ranks, 1 short-floor ranks, 3 friends' floor.
  int32_t tab = 0;
  int32_t kind = 0;
};

}  // namespace GamePlay
