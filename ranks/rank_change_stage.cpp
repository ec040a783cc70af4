#include "ranks/rank_change_stage.h"

#include "app/game.h"
#include "platform/gaps.h"

namespace GamePlay {

RankChangeStage::RankChangeStage(Game* game) : IStage(game) {}

void RankChangeStage::Enter() {
  returnStage_ = 0;
  papaMark_ = false;
}

void RankChangeStage::Leave() { papaMark_ = false; }

void RankChangeStage::ShowSongRankChange(const SongRankChangeNotify& notice, int returnStage) {
  if (game == nullptr || game->GetCurrentStageId() != kStageId) return;
  songChange_ = notice;
  returnStage_ = returnStage;
}

void RankChangeStage::ShowFloorRankChange(const FloorPlayerInfoNotify& change, int returnStage) {
  if (game == nullptr || game->GetCurrentStageId() != kStageId) return;
  floorChange_ = change;
  returnStage_ = returnStage;
}

void RankChangeStage::ShowSurviveRankChange(const SurviveRecordNotify& change, int returnStage) {
  if (game == nullptr || game->GetCurrentStageId() != kStageId) return;
  surviveChange_ = change;
  returnStage_ = returnStage;
}

void RankChangeStage::ShowPaPaRankChange(const PaPaPlayerInfoNotify& change, int returnStage) {
  if (game == nullptr || game->GetCurrentStageId() != kStageId) return;
  papaChange_ = change;
  papaFlagged_ = false;
  returnStage_ = returnStage;
}

void RankChangeStage::ShowPaPaFlaggedRankChange(const PaPaPlayerInfoNotify& change, int returnStage) {
  if (game == nullptr || game->GetCurrentStageId() != kStageId) return;
  papaChange_ = change;
  papaFlagged_ = true;
  returnStage_ = returnStage;
}

void RankChangeStage::Update(int elapsedMs) {
  (void)elapsedMs;
  if (returnStage_ <= 0 || game == nullptr) return;
  lb::LogNotBuilt("RankChangeStage::Update", "the rank-change popup");
  game->ChangeStage(returnStage_);
}

}  // namespace GamePlay
