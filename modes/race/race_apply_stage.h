// Stage 21, the race application: the race's rules on two pages. While it
// is current it also takes the sign-up answer (315).
#pragma once

#include "core/stage.h"

class RaceApplyUIImpl;

namespace GamePlay {

class RaceApplyStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRaceApply;

  explicit RaceApplyStage(Game* game);
  // Tests make and drop stages: the dispatcher forgets this one.
  ~RaceApplyStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;

  RaceApplyUIImpl* Screen() const;
};

}  // namespace GamePlay
