// The PVP comparison (47) of both players' results. Its screen is not
// built yet; it keeps the result the state screen hands it.
#pragma once

#include "app/stage.h"
#include "net/protocol/subs_418_450.h"

namespace GamePlay {

class PvpCompareStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpCompare;

  explicit PvpCompareStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  void SetMatchResult(const PvpMatchResultNotify& result) { matchResult = result; }
  PvpMatchResultNotify matchResult;
};

}  // namespace GamePlay
