// The guild match.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class GuildPvpStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kGuildPvp;

  explicit GuildPvpStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
