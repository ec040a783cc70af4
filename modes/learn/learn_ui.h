// The tutorial screen: an offer to learn or skip, two pages that explain,
// the tutorial game, and after it the offer to play that again or to start
// the real game. One screen serves both tutorials: the key-mode one and
// the PaPa one.
#pragma once

#include <span>

#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Panel;
}  // namespace MYUI

// Layout class of "Tap/Learn.uilayout".
class LearnUI : public MYUI::FixedWindow {
 public:
  MYUI::Button* btnOnceMore = nullptr;
  MYUI::Button* btnStartGame = nullptr;
  MYUI::Button* btnStartLearn = nullptr;
  MYUI::Button* btnSkip = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Button* btnBack = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Button* btnGoNext = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<LearnUI>> Bindings();
  static MYUI::Window* Create();
};

class LearnUIImpl : public LearnUI {
 public:
  enum Step : int { kOffer = 1, kFirstPage = 2, kSecondPage = 3, kAfterGame = 4 };

  static LearnUIImpl* Create();
  LearnUIImpl();

  // Shows the screen for the key-mode (false) or the PaPa (true) tutorial:
  // the offer, or the step after the game while the tutorial runs.
  void Show(bool papa);
  void Hide();
  void Refresh() override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  int step = kOffer;
  bool papa = false;

 private:
  void SetButtonTexts();
  // Leaving by "btnBack", "btnStartGame" or "btnSkip".
  void Leave(MYUI::Control* sender);
  void StartGame();

  bool buttonTextsSet_ = false;
};
