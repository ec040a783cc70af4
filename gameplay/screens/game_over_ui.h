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

#include "gameplay/screens/game_over_screen.h"
#include "ui/control_binding.h"

namespace MYUI {
class Button;
class Picture;
}  // namespace MYUI

class GameOverUIImpl;

class GameOverUI : public GameOverScreenUI {
 public:
  static constexpr const char* kScreen = "GameOver";

  static GameOverUIImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<GameOverUI>> Bindings();

  MYUI::Button* Button3 = nullptr;
  MYUI::Button* btnOnceMore = nullptr;
  MYUI::Picture* picEnergyIcon = nullptr;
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
