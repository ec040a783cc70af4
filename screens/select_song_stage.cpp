#include "screens/select_song_stage.h"

namespace GamePlay {

SelectSongStage::SelectSongStage(Game* game) : IStage(game) {}

void SelectSongStage::Enter() {}

void SelectSongStage::Leave() {}

void SelectSongStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
