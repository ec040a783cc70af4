// Song selection.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class SelectSongStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kSelectSong;

  explicit SelectSongStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
