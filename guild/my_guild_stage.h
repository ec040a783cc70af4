// The player's guild.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class MyGuildStage : public IStage {
 public:
  static constexpr int kStageId = 61;

  explicit MyGuildStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
