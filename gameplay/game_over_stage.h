// Stage 5, the end of a key-mode song the player failed: the game-over
// screen fading in over a bar as long as the play's accuracy, the failed
// result sent in play mode 0, and any versus room left.
#pragma once

#include <cstdint>

#include "app/response_timeout_handler.h"
#include "app/stage.h"

class GameOverUIImpl;

namespace GamePlay {

class GameBoard;

class GameOverStage : public IStage, public ResponseTimeoutHandler {
 public:
  static constexpr int kStageId = StageId::kGameOver;
  static constexpr int kBarUid = 32, kBarFrame = 7;
  static constexpr float kBarScale = 779.0f, kBarX = 91, kBarY = 391;
  static constexpr int32_t kFadeStartMs = 1541, kFadeEndMs = 2540;

  explicit GameOverStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  // 0: a reconnect box opened; the bar goes for the rest of the visit.
  void OnReconnectPopup(int state) override;

  GameOverUIImpl* GetWindow() const;
  // The fade the screen was last given, for tests.
  float fade = 0;
  GameBoard* accuracyBar = nullptr;
  int32_t elapsed = 0;

 private:
  void ReleaseBar();
};

}  // namespace GamePlay
