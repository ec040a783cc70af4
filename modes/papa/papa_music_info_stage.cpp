#include "modes/papa/papa_music_info_stage.h"

namespace GamePlay {

PaPaMusicInfoStage::PaPaMusicInfoStage(Game* game) : IStage(game) {}

void PaPaMusicInfoStage::Enter() {}

void PaPaMusicInfoStage::Leave() {}

void PaPaMusicInfoStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
