// The race screen.
#pragma once

#include "app/stage.h"

namespace GamePlay {

// Ties a stage to the id kMusicRace, readable from the class as kStageId or from an object through
// GetStageId.
class MusicRaceStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kMusicRace;

  explicit MusicRaceStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
