// The pause popup over the key-mode play: resume, restart the song, back to
// the mode's song list, and the judgement offset in 10 ms steps within
// -200..200 ms.
//
// GamePauseUI is the layout class of "Tap/GamePause.uilayout" (12 named
// controls); GamePauseUIImpl fills it by play mode and takes its buttons.
#pragma once

#include <span>

#include "gameplay/screens/pause_choice.h"
#include "ui/control_binding.h"

namespace MYUI {
class Button;
class Label;
class Picture;
}  // namespace MYUI

class GamePauseUIImpl;

class GamePauseUI : public PausePopupUI {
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
};

class GamePauseUIImpl : public GamePauseUI {
 public:
  static GamePauseUIImpl* Create();
  GamePauseUIImpl();

  // The texts by play mode and the offset.
  void Setup();
  void RefreshOffset();
  void OnTouchUp(MYUI::UIEventArgs* args) override;

 private:
  void PlaceAgainCaption(bool energyIcon);
};
