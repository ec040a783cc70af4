// The logo stage (8): the logo for 2,000 ms, then the login stage, marked
// as coming from start-up. Nothing on the road of a start enters it.
#pragma once

#include <cstdint>

#include "core/stage.h"

namespace GamePlay {

class LogoStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kLogo;
  static constexpr int32_t kShowMs = 2000;
  static constexpr int32_t kUntimedUpdates = 3;

  explicit LogoStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

 private:
  int32_t elapsed_ = 0;
  int32_t frames_ = 0;
};

}  // namespace GamePlay
