// What the song starts with a ranked list beside them (the guild song's and
// the friends' floor's) do alike, besides the energy unit's flight
// (energy_flight.h) and the rank rows (screen_kit.h): open and close the
// start side, and show the song's card.
#pragma once

#include <cstdint>
#include <string>

#include "screens/kit/energy_flight.h"

namespace GamePlay {
class GameBoard;
struct SongRecord;
}
namespace MYUI {
class Label;
class Picture;
class Window;
}  // namespace MYUI

namespace ScreenKit {

struct SongStartSide {
  MYUI::Picture* startEffect = nullptr;  // plays as the unit lands
  MYUI::Picture* startLoop = nullptr;
  MYUI::Picture* background = nullptr;
};
// Every opening: the gold exchange made once (and filled), the flight idle,
// the loops playing, the landing effect hidden and not pressable, the
// energy unit's board made once, at scale 1 and hidden.
void OpenSongStart(const SongStartSide& side, MYUI::Window*& buyGold, EnergyFlight& flight,
                   GamePlay::GameBoard*& energyBoard);
// Leaving: the gold exchange hidden, the energy unit's board taken off the
// display list.
void CloseSongStart(MYUI::Window* buyGold, GamePlay::GameBoard*& energyBoard);

struct SongCard {
  MYUI::Label* goal = nullptr;
  MYUI::Label* keys = nullptr;
  MYUI::Label* difficulty = nullptr;
  MYUI::Label* name = nullptr;
  MYUI::Label* artist = nullptr;
};
// The card of the song the start screen plays: the goal, the key mode
// ("4KEY".."6KEY"), the difficulty, the name fitted to its width and the
// artist (both empty without a song). A key mode or difficulty out of range
// clears its label when `clearUnknown`, else leaves it as it was.
void ShowSongCard(const SongCard& card, const std::wstring& goal, const GamePlay::SongRecord* song, int32_t keyMode,
                  int32_t difficulty, bool clearUnknown);

}  // namespace ScreenKit
