// The guild song rank.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class GuildSongRankStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kGuildSongRank;

  explicit GuildSongRankStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
