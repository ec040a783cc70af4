// The start of a guild song.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class GuildSongStartStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kGuildSongStart;

  explicit GuildSongStartStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
