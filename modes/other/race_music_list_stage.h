// The songs of a race.
#pragma once

#include "app/stage.h"

namespace GamePlay {

// Answers to the stage id kRaceMusicList and hands the game object it is given on to the IStage
// base.
class RaceMusicListStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRaceMusicList;

  explicit RaceMusicListStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
