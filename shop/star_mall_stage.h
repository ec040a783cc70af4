// The star mall (stage 67): its window, created on the first entry and
// kept, shown on entry and hidden on leaving.
#pragma once

#include "app/stage.h"

class StarMallUIImpl;

namespace GamePlay {

class StarMallStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kStarMall;

  explicit StarMallStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  StarMallUIImpl* Window() const { return window_; }

 private:
  StarMallUIImpl* window_ = nullptr;
};

}  // namespace GamePlay
