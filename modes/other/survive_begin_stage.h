// The start of survival.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class SurviveBeginStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kSurviveBegin;

  explicit SurviveBeginStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  // Answers for an object known only as an IStage; the constant serves code that names the class.
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
