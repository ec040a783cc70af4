/*
 * Hands the game to IStage and otherwise does nothing on entry, exit or update.
 */
#include "modes/other/rank_for_race_stage.h"

namespace GamePlay {

RankForRaceStage::RankForRaceStage(Game* game) : IStage(game) {}

void RankForRaceStage::Enter() {}

void RankForRaceStage::Leave() {}

void RankForRaceStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
