#include "screens/select_song_stage.h"

namespace GamePlay {

SelectSongStage::SelectSongStage(Game* game) : IStage(game) {}

void SelectSongStage::Enter() {}

void SelectSongStage::Leave() {}

void SelectSongStage::Update(int elapsedMs) { (void)elapsedMs; }

// The screen's own reaction comes with the screen; counted for now.
void SelectSongStage::OnAppActive() { ++foregroundCount; }

}  // namespace GamePlay
