// The start screen of a floor challenge.
#pragma once

#include "app/stage.h"

namespace GamePlay {

class FloorStart : public IStage {
 public:
  static constexpr int kStageId = StageId::kFloorStart;

  explicit FloorStart(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  // The stage made last (the game makes one).
  static FloorStart* Current();
  ~FloorStart() override;
  // While set, the floor challenge cannot be started from outside.
  bool blocked = false;
  int32_t stepIndex = 0;
  bool enteredFromOutside = false;
  // Fetch the floor information again at the next entry (set by a login).
  bool refetch = false;
};

}  // namespace GamePlay
