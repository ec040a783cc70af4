// The versus rank ladder (49): where the player stands among the seven
// rank levels. It asks nothing: the level and the points are the ones the
// message manager keeps from the login answer and the level notice.
#pragma once

#include "core/stage.h"

class PvpRankLevelUIImpl;

namespace GamePlay {

class PvpRankLevelStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kPvpRankLevel;

  explicit PvpRankLevelStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Null until the first entry, then kept.
  PvpRankLevelUIImpl* Screen() const;
};

}  // namespace GamePlay
