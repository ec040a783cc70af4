/*
 * Lets the race stage be entered, updated and left without doing any work.
 */
#include "modes/other/music_race_stage.h"

namespace GamePlay {

MusicRaceStage::MusicRaceStage(Game* game) : IStage(game) {}

void MusicRaceStage::Enter() {}

void MusicRaceStage::Leave() {}

void MusicRaceStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
