// Stage 19, the end of a lost floor, friends' floor or guild song: the
// lost play is reported as a floor result, then the screen fades in over
// a bar as long as the play's accuracy.
#pragma once

#include <cstdint>

#include "app/response_timeout_handler.h"
#include "app/stage.h"

class FloorGameOverImpl;

namespace GamePlay {

class GameBoard;

class FloorGameOver : public IStage, public ResponseTimeoutHandler {
 public:
  static constexpr int kStageId = StageId::kFloorGameOver;
  static constexpr int kBarUid = 23, kBarFrame = 7;
  static constexpr float kBarScale = 779.0f, kBarX = 91, kBarY = 391;
  static constexpr int32_t kFadeStartMs = 1541, kFadeEndMs = 2539;

  explicit FloorGameOver(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  // 0: a reconnect box opened; the bar goes for the rest of the visit.
  void OnReconnectPopup(int state) override;

  FloorGameOverImpl* GetWindow() const { return window_; }

  GameBoard* accuracyBar = nullptr;
  int32_t elapsed = 0;

 private:
  void ReleaseBar();
  FloorGameOverImpl* window_ = nullptr;
};

// The floor value and the mode byte a floor result carries in a play
// mode; false for modes that send none.
bool FloorResultTarget(int playMode, int32_t& floorValue, int32_t& modeByte);

}  // namespace GamePlay
