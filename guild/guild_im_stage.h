// The guild chat.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class GuildIMStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kGuildIM;

  explicit GuildIMStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
