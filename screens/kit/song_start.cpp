/*
 * Opens and closes the start side and fills the song's card. The caller owns the two pointers
 * passed by reference, and OpenSongStart makes the window and the board only when they are null.
 * CloseSongStart keeps the window for the next opening but drops the board, which is then made
 * anew.
 */
#include "screens/kit/song_start.h"

#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "engine/flash_display.h"
#include "gameplay/game_board.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/top_up_port.h"
#include "ui/label.h"
#include "ui/text_util.h"

namespace ScreenKit {

namespace {
constexpr int32_t kNameWidth = 170;
constexpr int32_t kDifficultyTexts[3] = {TextId::kEasy, TextId::kNormal, TextId::kHard};
constexpr const wchar_t* kKeys[3] = {L"4KEY", L"5KEY", L"6KEY"};
}  // namespace

void OpenSongStart(const SongStartSide& side, MYUI::Window*& buyGold, EnergyFlight& flight,
                   GamePlay::GameBoard*& energyBoard) {
  // If no window could be made, the pointer stays null and the next opening tries again.
  if (buyGold == nullptr) {
    buyGold = GamePlay::TopUp().CreateBuyGold();
    if (buyGold) GamePlay::TopUp().RefreshBuyGold(buyGold);
  }
  // Clears what a flight left unfinished by the previous visit may still hold.
  flight = EnergyFlight{};
  PlayLoopAnimation(side.startLoop);
  PlayLoopAnimation(side.background);
  if (side.startEffect) {
    side.startEffect->SetCanPress(false);
    side.startEffect->SetVisible(false);
  }
  if (energyBoard == nullptr) energyBoard = RemakeEnergyBoard(nullptr);
  if (energyBoard) {
    energyBoard->scaleX = energyBoard->scaleY = 1.0f;
    energyBoard->SetVisible(0);
  }
}

void CloseSongStart(MYUI::Window* buyGold, GamePlay::GameBoard*& energyBoard) {
  if (buyGold && buyGold->Visible) buyGold->SetVisible(false);
  if (energyBoard) {
    energyBoard->SetVisible(0);
    FlashLayerManager::GetInstance()->RemoveLayer(energyBoard);
    // Null tells the next OpenSongStart to make a new board.
    energyBoard = nullptr;
  }
}

void ShowSongCard(const SongCard& card, const std::wstring& goal, const GamePlay::SongRecord* song, int32_t keyMode,
                  int32_t difficulty, bool clearUnknown) {
  if (card.goal) card.goal->SetText(goal);
  // Guards the index into kKeys: 0 gives "4KEY" and 2 gives "6KEY", while 3 counts as unknown.
  const bool keysKnown = keyMode >= 0 && keyMode <= 2;
  if (card.keys && (keysKnown || clearUnknown)) card.keys->SetText(keysKnown ? kKeys[keyMode] : L"");
  if (difficulty >= 0 && difficulty <= 2) {
    SetText(card.difficulty, kDifficultyTexts[difficulty]);
  } else if (card.difficulty && clearUnknown) {
    card.difficulty->SetText(L"");
  }
  TextUtil* util = TextUtil::GetInstance();
  // Without a song the empty text is still set, so the previous song's name does not stay on the
  // card.
  if (card.name) util->FitWText(card.name, song ? song->wideName : std::wstring(), kNameWidth);
  if (card.artist) util->FitWTextToBox(card.artist, song ? song->artist : std::wstring());
}

}  // namespace ScreenKit
