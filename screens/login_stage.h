// The login screen: platform choice and the automatic login.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class LoginStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kLogin;

  explicit LoginStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  // The application came back to the front while this stage is current.
  void OnAppActive();
  int foregroundCount = 0;
};

}  // namespace GamePlay
