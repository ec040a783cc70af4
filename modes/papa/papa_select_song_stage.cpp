#include "modes/papa/papa_select_song_stage.h"

namespace GamePlay {

PaPaSelectSongStage::PaPaSelectSongStage(Game* game) : IStage(game) {}

void PaPaSelectSongStage::Enter() {}

void PaPaSelectSongStage::Leave() {}

void PaPaSelectSongStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
