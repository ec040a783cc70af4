#include "screens/music_info_stage.h"

namespace GamePlay {

MusicInfoStage::MusicInfoStage(Game* game) : IStage(game) {}

void MusicInfoStage::Enter() {}

void MusicInfoStage::Leave() {}

void MusicInfoStage::Update(int elapsedMs) { (void)elapsedMs; }

// The screen's own reaction comes with the screen; counted for now.
void MusicInfoStage::OnAppActive() { ++foregroundCount; }

}  // namespace GamePlay
