// The friends' floor rank.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class FriendFloorRank : public IStage {
 public:
  static constexpr int kStageId = StageId::kFriendFloorRank;

  explicit FriendFloorRank(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
};

}  // namespace GamePlay
