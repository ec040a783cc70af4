// What keeps a screen short: the binding table of a layout class, the six
// steps that create a screen's window and the UI sprite roots (those three
// in ui/window_kit.h, which windows below screens/ use too), the stage's
// show and release, and three helpers screens of every feature call.
//
// A screen is three pieces (screens/README.md):
//   - a layout class deriving MYUI::FixedWindow (full screens) or
//     MYUI::PopupWindow (popups), one typed member per named control,
//     bound by a table:
//
//       class MessageBox : public MYUI::PopupWindow {
//        public:
//         MYUI::Button* btnOK = nullptr;
//         void OnLoaded() override;  // PopupWindow::OnLoaded, then BindControls(*this, Bindings())
//         static MYUI::Window* Create();  // CreateScreen<MessageBoxUIImpl>("MessageBox")
//         static std::span<const MYUI::ControlBinding<MessageBox>> Bindings();
//       };
//       // in the .cpp, in the layout class's member order:
//       const MYUI::ControlBinding<MessageBox> kBindings[] = {
//           MYUI::Bind<&MessageBox::btnOK>("btnOK"), ...};
//
//   - a behaviour class deriving the layout class: its constructor names the
//     sprite sets, a static Create() calls SetUiSpriteRoots() and news it,
//     OnTouchUp compares the event's sender with the bound members;
//   - a stage (or a manager) that keeps the window: EnterScreen on entry,
//     LeaveScreen on leaving.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ui/control.h"
#include "ui/window.h"
#include "ui/window_kit.h"

namespace MYUI {
class Label;
class ListBoxAdv;
class ListBoxAdvItem;
class MultiPicture;
}

namespace ScreenKit {

// [SECTION] Sounds of buttons

// Ordinary buttons play sound 2 ("song/button_01.wav"), back buttons
// sound 3 ("song/button_02.wav").
inline constexpr int kButtonSound = 2;
inline constexpr int kBackSound = 3;
void PlayButtonSound();
void PlayBackSound();

// [SECTION] Creating, showing and releasing

// Stage side. Entry: create the window once (with `create`), reload its
// textures, show it. Leaving: hide it, release its textures; the window is
// kept for the next entry.
MYUI::Window* EnterScreen(MYUI::Window*& window, MYUI::Window* (*create)());
void LeaveScreen(MYUI::Window* window);

// Shows or hides a control a layout may lack (null does nothing).
void SetShown(MYUI::Control* control, bool shown);
// Lets a control take presses or not (null does nothing).
void SetPressable(MYUI::Control* control, bool pressable);
// A table text into a label a layout may lack (null does nothing).
void SetText(MYUI::Label* label, int32_t textId);
// A row template's child by name and type: null for a missing row, a
// missing child or a child of another type.
template <class T = MYUI::Control>
T* Child(MYUI::Control* row, const char* name) {
  return row ? MYUI::ControlAs<T>(row->FindControlByName(name)) : nullptr;
}
// Starts a decoration's loop animation (additive, looping) and keeps it
// from taking the presses meant for what lies under it.
void PlayLoopAnimation(MYUI::Control* control);

}  // namespace ScreenKit

// [SECTION] Helpers of many screens (global names, as every feature calls them)

// Hides every visible popup among the top-level windows but the alerts
// kept in front of them, which wait for their answer.
void CloseOpenPopups();

// A rank in a list row: the digit pictures "mpicRank1".."mpicRank3" above
// 3 (999 for any rank above it), the medal "mpicTop3" in state rank - 1
// otherwise. A row without all four does nothing.
void SetRankMedal(MYUI::Control* row, int32_t rank);

// A rank in digit pictures, the first the highest place (thousands to
// units for four). A rank that needs more places than there are pictures
// shows the highest they can (9999 for four): never another number. A
// negative rank hides them. False when hidden; null pictures are skipped.
bool SetRankDigits(std::span<MYUI::MultiPicture* const> digits, int32_t rank);

// A rank in a list row by the row's names: the medal in state rank - 1 for
// 1 to 3, else the three digit pictures (capped as SetRankDigits caps);
// nothing shows for a rank below 1.
void SetRankMedal(MYUI::Control* row, int32_t rank, const char* const (&digitNames)[3], const char* medalName);

// A rank row's role head "PictureRole" and level "ButtonRoleLevel": the
// player's own row shows the role chosen now (and its level, unless the row
// says level 0); a role without a picture hides both.
void ShowRankRowRole(MYUI::Control* row, bool own, int32_t roleId, int32_t roleLevel);
// A player's row in a rank list beside a song start: the own row's
// background, the head picture, the name fitted to `nameWidth`, the score
// under its caption, the role, an empty head frame and no noble mark. The
// screen adds what its rows show besides (the rank, a badge). Null when
// there is no list or it takes no row.
struct PlayerRankRow {
  std::string openId;
  std::string name;
  int64_t score = 0;
  int32_t scoreCaption = 0;  // text id
  int32_t roleId = 0;
  int32_t roleLevel = 0;
};
MYUI::ListBoxAdvItem* AddPlayerRankRow(MYUI::ListBoxAdv* list, const PlayerRankRow& facts, int32_t nameWidth);
// The open id is the player's own.
bool IsOwnOpenId(const std::string& openId);
// Empties a rank list whose rows carry head pictures and role heads: the
// pictures still loading are cancelled, the role heads given back.
void ClearRankRows(MYUI::ListBoxAdv* list);

// The ranks' renewal countdown in its panel: while more than the game
// information's "RankRenewHour" hours remain, the prefix text
// `prefixTextId` and the time left centred together, 2 px apart; after
// that the configured "WeekFloorRefreashTextNew" centred alone, the prefix
// hidden. The time label takes the rest of the panel so its last word never
// breaks onto a line that is not shown. A null time label does nothing.
void ShowRankRenewCountdown(const MYUI::Control* panel, MYUI::Label* prefix, MYUI::Label* time, int32_t prefixTextId,
                            int32_t remainingMs);
