// The guild rank.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class GuildRankStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kGuildRank;

  explicit GuildRankStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
