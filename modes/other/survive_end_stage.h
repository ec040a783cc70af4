// The end of survival.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class SurviveEndStage : public IStage {
 public:
  // A compile-time constant, so it can stand in a case label or template argument without any
  // stage object.
  static constexpr int kStageId = StageId::kSurviveEnd;

  explicit SurviveEndStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
