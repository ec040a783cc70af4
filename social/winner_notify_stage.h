// Stage 41: the winner notice. The PaPa result notes its own stage, changes
// here and then hands over its score and that stage; the notice's confirm
// button goes back there.
#pragma once

#include <cstdint>

#include "core/stage.h"

class WinnerNotifyUIImpl;

namespace GamePlay {

class WinnerNotifyStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kWinnerNotify;

  explicit WinnerNotifyStage(Game* game);
  ~WinnerNotifyStage() override;
  // The one winner notice stage; null before it is made.
  static WinnerNotifyStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Fills the notice; before the first entry (no screen yet) it does
  // nothing.
  void ShowNotice(int32_t score, int returnStage);

  WinnerNotifyUIImpl* screen() const { return screen_; }

 private:
  WinnerNotifyUIImpl* screen_ = nullptr;  // owned by the UI tree
  int32_t destroyedToken_ = 0;
};

}  // namespace GamePlay
