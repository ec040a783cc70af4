// The screen of a lost floor, friends' floor or guild song: the key mode
// and difficulty, the accuracy with its comment, retry (RetryBtn, with the
// energy mark RetryPic) and back (Button4).
//
// FloorGameOverUI is the layout class of "Tap/FloorGameOver.uilayout";
// FloorGameOverImpl fills it and takes the buttons. The floor game-over
// stage creates it once, then on every entry: Init, and ShowProgress on
// every frame of the fade.
#pragma once

#include <span>

#include "gameplay/screens/game_over_screen.h"
#include "ui/control_binding.h"
#include "ui/image_ref.h"

namespace MYUI {
class Button;
class Picture;
}  // namespace MYUI

class FloorGameOverImpl;

class FloorGameOverUI : public GameOverScreenUI {
 public:
  static constexpr const char* kScreen = "FloorGameOver";

  static FloorGameOverImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<FloorGameOverUI>> Bindings();

  MYUI::Button* RetryBtn = nullptr;
  MYUI::Picture* RetryPic = nullptr;
  MYUI::Button* Button4 = nullptr;
};

class FloorGameOverImpl : public FloorGameOverUI {
 public:
  static FloorGameOverImpl* Create();
  FloorGameOverImpl();

  void Init();
  // t in (0, 1]; 0 or below counts as fully shown.
  void ShowProgress(float t);
  void OnTouchUp(MYUI::UIEventArgs* args) override;

 private:
  MYUI::ImageRef floorTitle_;
};
