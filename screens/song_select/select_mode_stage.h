// Mode selection (stage 4): the stage of the mode selection screen, which
// answers the PaPa unlock (421) and the alert that reports it.
#pragma once

#include "core/stage.h"

class SelectModeUIImpl;

namespace GamePlay {

class SelectModeStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kSelectMode;
  // Raised on a successful unlock; confirming it closes the unlock panel.
  static constexpr int32_t kUnlockedAlertId = 42;
  // The server refused for want of gold: the top bar offers its exchange.
  static constexpr int32_t kNoGoldAlertId = 35;

  explicit SelectModeStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;
  // The application became active while this stage is current.
  void OnAppActive();

  // Null until the first entry.
  SelectModeUIImpl* GetWindow() const;
};

}  // namespace GamePlay
