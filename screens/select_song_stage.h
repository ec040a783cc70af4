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
  // The application came back to the front while this stage is current.
  void OnAppActive();
  int foregroundCount = 0;

  // The player's song data arrived: the stage stops waiting for it.
  void OnSongListChanged();
  bool IsWaitingForSongList() const { return waitingForSongList_; }

 private:
  bool waitingForSongList_ = true;
};

}  // namespace GamePlay
