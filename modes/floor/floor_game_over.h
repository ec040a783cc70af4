// Stage 19, the end of a lost floor, friends' floor or guild song: the
// lost play is reported as a floor result, then the screen fades in over
// a bar as long as the play's accuracy.
#pragma once

#include <cstdint>

#include "core/response_timeout_handler.h"
#include "core/stage.h"
#include "gameplay/game_over_fade.h"

class FloorGameOverImpl;

namespace GamePlay {

class FloorGameOver : public IStage, public ResponseTimeoutHandler {
 public:
  static constexpr int kStageId = StageId::kFloorGameOver;
  static constexpr int kBarUid = 23;

  explicit FloorGameOver(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  // 0: a reconnect box opened; the bar goes for the rest of the visit.
  void OnReconnectPopup(int state) override;

  FloorGameOverImpl* GetWindow() const { return window_; }

  GameOverFade fade;

 private:
  FloorGameOverImpl* window_ = nullptr;
};

// The floor value and the mode byte a floor result carries in a play
// mode; false for modes that send none.
bool FloorResultTarget(int playMode, int32_t& floorValue, int32_t& modeByte);

}  // namespace GamePlay
