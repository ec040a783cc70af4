/*
 * Keeps the race song stage idle: entering, leaving and updating it change no state.
 */
#include "modes/other/race_music_list_stage.h"

namespace GamePlay {

RaceMusicListStage::RaceMusicListStage(Game* game) : IStage(game) {}

void RaceMusicListStage::Enter() {}

void RaceMusicListStage::Leave() {}

void RaceMusicListStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
