#include "screens/select_song_stage.h"

#include "platform/gaps.h"

namespace GamePlay {

SelectSongStage::SelectSongStage(Game* game) : IStage(game) {}

void SelectSongStage::Enter() {}

void SelectSongStage::Leave() {}

void SelectSongStage::Update(int elapsedMs) { (void)elapsedMs; }

// The screen's own reaction comes with the screen; counted for now.
void SelectSongStage::OnAppActive() { ++foregroundCount; }

// The status text (text 599) waits for the screen.
void SelectSongStage::OnSongListChanged() {
  waitingForSongList_ = false;
  lb::LogNotBuilt("SelectSongStage::OnSongListChanged", "the song selection screen's status text");
}

}  // namespace GamePlay
