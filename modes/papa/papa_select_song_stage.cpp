#include "modes/papa/papa_select_song_stage.h"

#include "screens/kit/not_built_screen.h"

namespace GamePlay {

PaPaSelectSongStage::PaPaSelectSongStage(Game* game) : IStage(game) {}

void PaPaSelectSongStage::Enter() { ScreenKit::EnterNotBuilt("PaPa songs"); }

void PaPaSelectSongStage::Leave() { ScreenKit::LeaveNotBuilt(); }

void PaPaSelectSongStage::Update(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
