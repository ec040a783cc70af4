// What the two loading screens (the key-mode play's and the PaPa play's)
// are made of besides their tips: a spinner, the progress with the back
// caption, a back button that a match or an accepted play closes, and the
// song's cover drawn on the display list. Each screen holds its own
// controls and names only where its cover lies and where backing out leads.
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay {
class GameBoard;
}
namespace MYUI {
class Control;
class Label;
class Picture;
}  // namespace MYUI

namespace ScreenKit {

// The cover's sprite group: frame 1 shows the cover file, drawn twice its
// size.
inline constexpr int32_t kLoadingCoverSprite = 56;
inline constexpr int32_t kLoadingCoverFrame = 1;
inline constexpr float kLoadingCoverScale = 2.0f;

// Both words of the match's room id are set: a match is on, which the
// player cannot leave from a loading screen.
bool InMatchRoom();
// The progress text, and the back caption's text with it.
void ShowLoadingProgress(MYUI::Label* progress, MYUI::Label* backCaption, const std::string& utf8);
// A visit begins: the back button and its caption shown unless a match is
// on, the spinner turning.
void PrepareLoadingBack(MYUI::Control* button, MYUI::Control* caption, MYUI::Picture* spinner);
// Whether the back button and its caption take presses (not once the
// server has accepted the play).
void SetLoadingBackPressable(MYUI::Control* button, MYUI::Control* caption, bool pressable);
// The cover file at `path` as a board on the display list; null (with a
// log line naming `who` when the file is there) for a file that is
// missing or does not decode: no blank board.
GamePlay::GameBoard* ShowLoadingCover(const std::string& path, const char* who);
// Takes the cover board off the display list, its texture set to
// `texture`, and clears `board`.
void DropLoadingCover(GamePlay::GameBoard*& board, const std::string& texture);
// The frame's dim note stands in for the cover while there is no board:
// the board lies under the windows, so the note goes once it is there.
void ShowCoverWait(MYUI::Control* wait, const GamePlay::GameBoard* cover);

}  // namespace ScreenKit
