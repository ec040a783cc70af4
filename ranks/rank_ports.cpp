/*
 * Passes the screens' calls about rank changes and weekly ranks on to the objects that show them.
 * The rank-change calls look their stage up again on each call and do nothing when it isn't found.
 * The summary and popup calls go to single-instance managers, and the summary's places are first
 * copied into the manager's own row type. No state is kept here between calls.
 */
#include "ranks/rank_ports.h"

#include "app/game.h"
#include "ranks/last_week_rank_manager.h"
#include "ranks/rank_change_stage.h"
#include "ranks/week_rank_sum_manager.h"

namespace GamePlay {

namespace {

// The caller has made it current already; without a game (or the stage)
// there is nothing to show the change on.
RankChangeStage* RankChange() {
  Game* game = Game::GetInstance();
  // A null pointer and a stage of another type both come out of dynamic_cast as null, so callers
  // need one check for every case.
  return dynamic_cast<RankChangeStage*>(game ? game->FindStage(RankChangeStage::kStageId) : nullptr);
}

}  // namespace

void RankScreens::ShowFloorRankChange(const FloorPlayerInfoNotify& change, int32_t returnStage) {
  if (RankChangeStage* stage = RankChange()) stage->ShowFloorRankChange(change, returnStage);
}
void RankScreens::ShowSurviveRankChange(const SurviveRecordNotify& change, int32_t returnStage) {
  if (RankChangeStage* stage = RankChange()) stage->ShowSurviveRankChange(change, returnStage);
}
void RankScreens::ShowPaPaRankChange(const PaPaPlayerInfoNotify& change, int32_t returnStage) {
  if (RankChangeStage* stage = RankChange()) stage->ShowPaPaRankChange(change, returnStage);
}
void RankScreens::ShowPaPaFlaggedRankChange(const PaPaPlayerInfoNotify& change, int32_t returnStage) {
  RankChangeStage* stage = RankChange();
  if (stage == nullptr) return;
  stage->ShowPaPaFlaggedRankChange(change, returnStage);
  stage->SetPaPaMark();
}
void RankScreens::HideWeekRankSummary() { WeekRankSumManager::GetInstance()->HideSummary(); }
void RankScreens::ShowWeekRankSummary(int32_t kind, const std::vector<SummaryPlace>& places, int32_t ownRank,
                                      int32_t ownValue) {
  std::vector<WeekRankSumManager::Place> filled;
  // Reserving first means the vector is allocated once however many places are copied; an empty
  // list is still passed on.
  filled.reserve(places.size());
  for (const SummaryPlace& p : places) filled.push_back({p.openId, p.nickname, p.value});
  WeekRankSumManager::GetInstance()->ShowFilled(kind, filled, ownRank, ownValue);
}
void RankScreens::CloseMainPagePopups() { LastWeekRankManager::GetInstance()->ClosePopup(); }

}  // namespace GamePlay
