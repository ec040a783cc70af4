// The guild list.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class GuildListStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kGuildList;

  explicit GuildListStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
