// The PVP main screen's stage (44): enters the screen, asks for the
// player's own result list (440) on every entry and counts its unseen
// results (441), which decide whether the reward summary (446) opens. It
// also sends the entry (434) a player confirmed in alert 49.
#pragma once

#include <cstdint>

#include "core/stage.h"

class PvpMainUIImpl;
class PvpRewardUIImpl;

namespace GamePlay {

class PvpMainStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpMain;

  explicit PvpMainStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

  PvpMainUIImpl* Screen() const;

  // Entries of the last own result list (441, kind 0) whose flag is 0.
  int32_t BadgeCount = 0;
  // The reward summary's popup, made on the first summary and kept.
  PvpRewardUIImpl* RewardPopup = nullptr;
};

}  // namespace GamePlay
