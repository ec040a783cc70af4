// The player's guild.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class MyGuildStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kMyGuild;

  explicit MyGuildStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  // Shows one of the stage's panels (3: the guild's activities).
  void SwitchPanel(int panel);
  int panel = 0;
};

}  // namespace GamePlay
