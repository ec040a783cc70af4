// The race rank.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class RankForRaceStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRankForRace;

  explicit RankForRaceStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  // Reports the same constant that callers can read without an object, so the two ids cannot drift
  // apart.
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
