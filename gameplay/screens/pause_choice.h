// The three buttons of a pause popup, the key-mode play's and the PaPa
// play's alike: resume, leave to the mode's song list, or play the song
// again, with the refusals of a match, of the novice play and of a
// restart without energy. The popups differ in their looks, in how they
// tell a match, and in the rows of a few modes (`ModeRules::Pause`).
#pragma once

#include "gameplay/play/mode_rules.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Control;
class Label;
class Picture;
}  // namespace MYUI

namespace GamePlay {

// The novice play has no account to choose songs with; its message is the
// game's own, not a table text.
inline constexpr const char* kNoviceBackText = "游客模式下不能重新选曲，请用账号登录";
inline constexpr const char* kNoviceBackButton = "知道了";

enum class PauseChoice { kResume, kLeave, kRestart };

// Acts on the choice by the popup's row of the mode, hides the popup
// unless the choice was refused with a message, and plays the button's
// sound after.
void ActOnPauseChoice(PausePopup kind, PauseChoice choice, bool inMatch, MYUI::Window& popup);

}  // namespace GamePlay

// The controls both pause popups have: the resume, leave and play-again
// buttons with their captions, and the energy mark of play-again. A pause
// popup's layout class derives from it.
class PausePopupUI : public MYUI::PopupWindow {
 public:
  MYUI::Picture* Picture12 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Button* Button3 = nullptr;
  MYUI::Button* Button2 = nullptr;
  MYUI::Button* Button1 = nullptr;

 protected:
  // A touch on one of the three buttons acted on; any other sender is left
  // to the popup.
  void OnPauseButton(GamePlay::PausePopup kind, MYUI::Control* sender, bool inMatch);
};
