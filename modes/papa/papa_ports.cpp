/*
 * Connects the shared screens to the PaPa play stage, its layer and the song selection record. The
 * play calls look the stage up each time and do nothing, or answer false, when the stage or a
 * layer they need is absent. The selection calls read or write the single SelectSongInfo instance,
 * so a change made through it shows in later answers.
 */
#include "modes/papa/papa_ports.h"

#include "app/game.h"
#include "modes/papa/papa_game_stage.h"
#include "modes/papa/papa_game_ui_layer.h"
#include "modes/papa/papa_loading_stage.h"
#include "modes/papa/select_song_info.h"

namespace GamePlay {

namespace {

// Null when there is no game or when the stage found is not a PaPaGameStage.
PaPaGameStage* PaPaStage() {
  return gGame ? dynamic_cast<PaPaGameStage*>(gGame->FindStage(PaPaGameStage::kStageId)) : nullptr;
}

PaPaGaming::SelectSongInfo* Selection() { return PaPaGaming::SelectSongInfo::GetInstance(); }

}  // namespace

bool PaPaStagePort::IsPaPaItemPageShown() {
  const PaPaGameStage* papa = PaPaStage();
  return papa && papa->itemPageShown;
}
void PaPaStagePort::SendPaPaPlayRequest() {
  if (PaPaGameStage* papa = PaPaStage()) papa->SendPlayRequest();
}
void PaPaStagePort::OnPaPaItemUsed(int32_t itemId, bool refreshSlots) {
  PaPaGameStage* papa = PaPaStage();
  if (papa == nullptr) return;
  // The stage takes in the use before the slots are redrawn, so the refresh shows the state after
  // it.
  papa->OnItemUsed(itemId);
  if (refreshSlots && papa->GetLayer()) papa->GetLayer()->RefreshItems();
}
void PaPaStagePort::PlayPaPaStartEffect() {
  if (PaPaGameStage* papa = PaPaStage(); papa && papa->GetLayer()) papa->GetLayer()->PlayStartEffect();
}
void PaPaStagePort::PlayPaPaBloodEffect() {
  if (PaPaGameStage* papa = PaPaStage(); papa && papa->GetLayer()) papa->GetLayer()->PlayBloodEffect();
}

void PaPaSongSelection::SetSongSelectionKind(int32_t kind) { Selection()->source = kind; }
int32_t PaPaSongSelection::GetSelectedSongId() { return Selection()->GetSongId(); }
int32_t PaPaSongSelection::GetSelectedDifficulty() { return Selection()->GetDifficulty(); }
std::string PaPaSongSelection::GetSelectedDifficultyText() { return Selection()->GetDifficultyText(); }
std::string PaPaSongSelection::GetSelectedShortSongName() { return Selection()->GetShortSongName(); }
int32_t PaPaSongSelection::GetSelectedSongSource() { return Selection()->source; }
std::wstring PaPaSongSelection::GetSelectedSongNameW() { return Selection()->GetSongNameW(); }
std::wstring PaPaSongSelection::GetSelectedSingerNameW() { return Selection()->GetSingerNameW(); }
std::string PaPaSongSelection::GetSelectedSongResName() { return Selection()->GetSongResName(); }
int32_t PaPaSongSelection::GetPaPaBestScore(int32_t songId, int32_t difficulty) {
  const PaPaGaming::PaPaSongItem* item = Selection()->FindItem(songId, difficulty);
  // A song without an item and a stored score of 0 or less both answer 0.
  return item && item->bestScore > 0 ? item->bestScore : 0;
}
bool PaPaSongSelection::TryEnterPaPaLoading(int32_t songId, int32_t difficulty) {
  Game* game = Game::GetInstance();
  auto* loading = game ? dynamic_cast<PaPaLoadingStage*>(game->FindStage(StageId::kPaPaLoading)) : nullptr;
  // Only the answer 1 counts as entered; any other value, or a missing loading stage, gives false.
  return loading != nullptr && loading->TryEnter(songId, difficulty) == 1;
}

}  // namespace GamePlay
