// The main page.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class MainPageStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kMainPage;

  explicit MainPageStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  // Returns the class constant, so a caller holding only an IStage pointer gets the same id.
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
