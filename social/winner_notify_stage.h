// The winner notice (stage 41). Its screen is not built yet: the stage
// keeps the score it is handed and goes back to the stage that called it,
// so no flow ends on an empty stage.
#pragma once

#include <cstdint>

#include "app/stage.h"

namespace GamePlay {

class WinnerNotifyStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kWinnerNotify;

  explicit WinnerNotifyStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Only while this stage is current; `returnStage` is where it goes next.
  void ShowNotice(int32_t score, int returnStage);

  int32_t score() const { return score_; }
  int returnStage() const { return returnStage_; }

 private:
  int32_t score_ = 0;
  int returnStage_ = 0;
};

}  // namespace GamePlay
