// The reward box stage (24). The caller names the box first (SetBoxType,
// and for a short floor's node box whether the player goes back to the
// short floors), then changes to this stage. The screen opens the box and
// asks the server (312); the stage reads the answers (313, and 381 for the
// price of a points box not yet full), hands the reward to the screen and
// shows what failed. Two features hand over a reward they already received
// (events 10 and 41, each with its record); the screen only shows it.
#pragma once

#include <cstdint>

#include "core/response_timeout_handler.h"
#include "core/stage.h"

class RewardBoxUIImpl;

namespace GamePlay {

class RewardBoxStage : public IStage, public ResponseTimeoutHandler {
 public:
  static constexpr int kStageId = StageId::kRewardBox;
  // Box types; 4 and 6 are named by no caller and act as 0.
  static constexpr int32_t kFloorBox = 0;
  static constexpr int32_t kShortFloorNodeBox = 1;
  static constexpr int32_t kPointsBoxFull = 2;
  static constexpr int32_t kPointsBoxForPrice = 3;
  static constexpr int32_t kVersusBox = 5;
  static constexpr int32_t kFriendsFloorBox = 7;
  static constexpr int32_t kStarListBox = 15;
  static constexpr int kOpenTimeoutId = 2;
  static constexpr float kOpenTimeoutMs = 6000.0f;

  explicit RewardBoxStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;
  // 41: the body of a listed reward's answer (562); 10: a row of the score
  // exchange table. Both are shown at once, without asking the server.
  void OnEventRecord(int eventId, const void* record) override;

  void OnResponseTimeout(int id, int code) override;
  void OnReconnectResult(int result) override;
  void StartReconnect() override;

  void SetBoxType(int32_t type);
  RewardBoxUIImpl* GetWindow() const;

  bool returnToShortFloor = false;
  int32_t boxType = kFloorBox;

 private:
  void EnsureWindow();
  void OnOpened(const MessageRecord& record);
  void OnPrice(const MessageRecord& record);
  // Where an alert-41 confirmation leads, by box type.
  void LeaveAfterAlert();
  void ShowNow(int32_t type, int32_t kind, int32_t id, int32_t amount);
};

}  // namespace GamePlay
