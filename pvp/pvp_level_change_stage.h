// The PVP level change (54): a match moved the player's PVP rank level. A
// rise waits 200 ms, lets the old level's panel fall away (400 ms, then
// event 29) and drops the new one in with its effects; a fall shows the
// lower level at once with the role's crying face. The state stage opens
// it, names the stage to return to and hands the change of level.
#pragma once

#include <cstdint>

#include "core/stage.h"

class PvpLevelChangeUIImp;

namespace GamePlay {

class PvpLevelChangeStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpLevelChange;
  static constexpr int32_t kStepDelayMs = 200;

  explicit PvpLevelChangeStage(Game* game);
  ~PvpLevelChangeStage() override;
  static PvpLevelChangeStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void OnEvent(int eventId) override;

  // The new level minus the old one; the popup fills itself from it.
  void SetLevelDelta(int32_t delta);
  void SetReturnStage(int32_t stageId);
  PvpLevelChangeUIImp* Popup() const;

  int32_t StepTimer = kStepDelayMs;
  int32_t LevelDelta = 0;
  bool StepDone = false;
};

}  // namespace GamePlay
