// The rank-change stage. Its popup and share screen are not built yet: the
// stage keeps the notice it is handed (a song's, a floor's or a survival
// result's) and goes back to the stage that called it, so no flow ends on
// an empty stage.
#pragma once

#include "app/stage.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_451_487.h"

namespace GamePlay {

class RankChangeStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kRankChange;

  explicit RankChangeStage(Game* game);
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  // Only while this stage is current; `returnStage` is where it goes next.
  void ShowSongRankChange(const SongRankChangeNotify& notice, int returnStage);
  void ShowFloorRankChange(const FloorPlayerInfoNotify& change, int returnStage);
  void ShowSurviveRankChange(const SurviveRecordNotify& change, int returnStage);
  // A PaPa rank answer (414's body); the flagged form is the first place
  // taken from a named player.
  void ShowPaPaRankChange(const PaPaPlayerInfoNotify& change, int returnStage);
  void ShowPaPaFlaggedRankChange(const PaPaPlayerInfoNotify& change, int returnStage);
  // Set by the PaPa result after the flagged call; cleared on entering and
  // leaving.
  void SetPaPaMark() { papaMark_ = true; }

  const SongRankChangeNotify& songChange() const { return songChange_; }
  const FloorPlayerInfoNotify& floorChange() const { return floorChange_; }
  const PaPaPlayerInfoNotify& papaChange() const { return papaChange_; }
  bool papaFlagged() const { return papaFlagged_; }
  bool papaMark() const { return papaMark_; }
  const SurviveRecordNotify& surviveChange() const { return surviveChange_; }
  int returnStage() const { return returnStage_; }

 private:
  SongRankChangeNotify songChange_;
  FloorPlayerInfoNotify floorChange_;
  SurviveRecordNotify surviveChange_;
  PaPaPlayerInfoNotify papaChange_;
  bool papaFlagged_ = false;
  bool papaMark_ = false;
  int returnStage_ = 0;
};

}  // namespace GamePlay
