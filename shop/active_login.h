// The login reward. The stage owns the claim's answer time-out: when the
// answer does not come, the reconnect flow takes over and the popup stays,
// so its accept button can claim again.
#pragma once

#include "app/response_timeout_handler.h"
#include "app/stage.h"

namespace GamePlay {

class ActiveLogin : public IStage, public ResponseTimeoutHandler {
 public:
  static constexpr int kStageId = StageId::kActiveLogin;

  explicit ActiveLogin(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  void OnResponseTimeout(int id, int code) override;
};

}  // namespace GamePlay
