// The PaPa play stage; one of the two touch listeners.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class PaPaGameStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaGame;

  explicit PaPaGameStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  void Pause(int reason, bool forced);
  void Resume();

  // The item page is up: the stage takes item purchase answers itself.
  bool itemPageShown = false;
};

}  // namespace GamePlay
