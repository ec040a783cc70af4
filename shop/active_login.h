// The login reward.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class ActiveLogin : public IStage {
 public:
  static constexpr int kStageId = StageId::kActiveLogin;

  explicit ActiveLogin(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
