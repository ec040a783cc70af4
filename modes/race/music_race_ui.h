// The race's home screen (window of stage 20): the race's information
// line, the sign-up options the race row allows or, once signed up, the
// signed-up text, and the ways to the application, the race songs and the
// ranking.
#pragma once

#include <span>

#include "screens/kit/screen_kit.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Picture;
}  // namespace MYUI

namespace GamePlay {
class MusicRaceStage;
struct MatchRow;
}  // namespace GamePlay

// Layout class of "Tap/MusicRace.uilayout".
class MusicRaceUI : public MYUI::FixedWindow {
 public:
  MYUI::Button* ButtonBack = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Button* ButtonBlue = nullptr;
  MYUI::Button* ButtonRed = nullptr;
  MYUI::Button* ButtonGreen = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Picture* Picture20 = nullptr;
  MYUI::Picture* Picture24 = nullptr;
  MYUI::Picture* Picture21 = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Button* Button2 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Button* Button3 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<MusicRaceUI>> Bindings();
  static MYUI::Window* Create();
};

class MusicRaceUIImpl : public MusicRaceUI {
 public:
  static MusicRaceUIImpl* Create();
  MusicRaceUIImpl();

  // The whole screen from the current race row; nothing without one.
  void Refresh() override;
  // Only the sign-up area and the signed-up text.
  void ShowSignUpState();
  // The group of sign-up controls that fits (options 0 hides both).
  void ShowSignUpOptions(int signUpOptions, int signUpMode);
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  GamePlay::MusicRaceStage* stage = nullptr;

 private:
  static const GamePlay::MatchRow* CurrentRow();
  void SignUp(int kind);
};
