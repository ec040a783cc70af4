// The map.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class MapStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kMap;

  explicit MapStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
