// Stage 5, the end of a key-mode song the player failed: the game-over
// screen fading in over a bar as long as the play's accuracy, the failed
// result sent in play mode 0, and any versus room left.
#pragma once

#include <cstdint>

#include "core/response_timeout_handler.h"
#include "core/stage.h"
#include "gameplay/game_over_fade.h"

class GameOverUIImpl;

namespace GamePlay {

class GameOverStage : public IStage, public ResponseTimeoutHandler {
 public:
  static constexpr int kStageId = StageId::kGameOver;
  static constexpr int kBarUid = 32;

  explicit GameOverStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  // 0: a reconnect box opened; the bar goes for the rest of the visit.
  void OnReconnectPopup(int state) override;

  GameOverUIImpl* GetWindow() const;
  GameOverFade fade;
};

}  // namespace GamePlay
