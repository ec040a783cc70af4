#include "screens/music_info_stage.h"

namespace GamePlay {

MusicInfoStage::MusicInfoStage(Game* game) : IStage(game) {}

void MusicInfoStage::Enter() {}

void MusicInfoStage::Leave() {}

void MusicInfoStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
