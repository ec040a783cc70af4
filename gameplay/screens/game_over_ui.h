// The game-over screen after a key-mode song that ended because life ran
// out: the accuracy reached, the chart's key mode and difficulty, a comment
// by accuracy, play-again (btnOnceMore) and back (Button3).
//
// GameOverUI is the layout class of "Tap/GameOver.uilayout";
// GameOverUIImpl fills it and takes the buttons. The game-over stage
// creates it once, then on every entry: SetPvpMode, show, PrepareResult,
// and FadeInResult every frame of the fade.
#pragma once

#include <span>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Panel;
class Picture;
}  // namespace MYUI

class GameOverUIImpl;

class GameOverUI : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "GameOver";

  static GameOverUIImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<GameOverUI>> Bindings();

  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Button* Button3 = nullptr;
  MYUI::Button* btnOnceMore = nullptr;
  MYUI::Picture* picEnergyIcon = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
};

class GameOverUIImpl : public GameOverUI {
 public:
  static GameOverUIImpl* Create();
  GameOverUIImpl();

  void SetPvpMode(bool fromPvp);
  void PrepareResult();
  // alpha 0 or below counts as 1.
  void FadeInResult(float alpha);
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  bool fromPvp = false;
};
