// The pause popup over the key-mode play: resume, restart the song, back to
// the mode's song list, and the judgement offset in 10 ms steps within
// -200..200 ms.
//
// GamePauseUI is the layout class of "Tap/GamePause.uilayout" (12 named
// controls); GamePauseUIImpl fills it by play mode and takes its buttons.
#pragma once

#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Picture;
}  // namespace MYUI

class GamePauseUIImpl;

class GamePauseUI : public MYUI::PopupWindow {
 public:
  static constexpr const char* kScreen = "GamePause";
  static constexpr int kControlCount = 12;

  // The behaviour object, hidden, added to the UI manager's root.
  static GamePauseUIImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<GamePauseUI>> Bindings();

  MYUI::Label* LabelTitle = nullptr;
  MYUI::Label* LabelOffset = nullptr;
  MYUI::Label* LabelTip = nullptr;
  MYUI::Button* ButtonDown = nullptr;
  MYUI::Button* ButtonUp = nullptr;
  MYUI::Picture* Picture12 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Button* Button3 = nullptr;
  MYUI::Button* Button2 = nullptr;
  MYUI::Button* Button1 = nullptr;
};

class GamePauseUIImpl : public GamePauseUI {
 public:
  // The novice play has no account to choose songs with; its message is
  // the game's own, not a table text.
  static constexpr const char* kNoviceBackText = "游客模式下不能重新选曲，请用账号登录";
  static constexpr const char* kNoviceBackButton = "知道了";

  static GamePauseUIImpl* Create();
  GamePauseUIImpl();

  // The texts by play mode and the offset.
  void Setup();
  void RefreshOffset();
  void OnTouchUp(MYUI::UIEventArgs* args) override;

 private:
  void PlaceAgainCaption(bool energyIcon);
};
