// PaPa song selection.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class PaPaSelectSongStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPaPaSelectSong;

  explicit PaPaSelectSongStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
