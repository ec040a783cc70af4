// The shop.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class ShoppingStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kShopping;

  explicit ShoppingStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
