// Quests.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class QuestStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kQuest;

  explicit QuestStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
