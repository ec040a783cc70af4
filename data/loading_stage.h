// The loading stage: fetches what a song or a mode needs before it starts.
//
// Until it fetches and checks anything itself, it runs one ready step that
// the development play installs: the chart and music come from the
// bundle's song folder, and 100 ms after entry the play stage follows.
#pragma once

#include <functional>

#include "app/stage.h"

namespace GamePlay {

class LoadingStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kLoading;
  static constexpr int kReadyDelayMs = 100;

  explicit LoadingStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Run at entry; true when the song is ready to play. Null: nothing.
  static void SetReadyStep(std::function<bool()> step);

 private:
  bool ready_ = false;
  int32_t waited_ = 0;
};

}  // namespace GamePlay
