// Stage 36, after a lost PaPa song: the failed play reported (no answer is
// awaited), the game-over sound, and the game-over screen fading in the
// accuracy, the comment and an accuracy bar on the display list; retry
// plays the song again (or returns to the match), return goes to the PaPa
// song list.
#pragma once

#include "core/response_timeout_handler.h"
#include "core/stage.h"
#include "gameplay/game_over_fade.h"

class PaPaGameOverImpl;

namespace GamePlay {

class PaPaGameOverStage : public IStage, public ResponseTimeoutHandler {
 public:
  static constexpr int kStageId = StageId::kPaPaGameOver;
  static constexpr int kBarUid = 23;
  static constexpr int kGameOverSound = 1;
  // The failed play's result flag of 391.
  static constexpr int kFailedPlay = 1;

  explicit PaPaGameOverStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  // 0: a reconnect box opened over the screen; the bar goes for the rest
  // of the visit.
  void OnReconnectPopup(int flag) override;

  PaPaGameOverImpl* GetWindow() const;

  GameOverFade fade;
  float accuracy = 0;  // 0..1, the play's
};

}  // namespace GamePlay
