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
#include <string>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Panel;
class Picture;
}  // namespace MYUI

class FloorGameOverImpl;

class FloorGameOverUI : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "FloorGameOver";

  static FloorGameOverImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<FloorGameOverUI>> Bindings();

  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Button* RetryBtn = nullptr;
  MYUI::Picture* RetryPic = nullptr;
  MYUI::Button* Button4 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
};

class FloorGameOverImpl : public FloorGameOverUI {
 public:
  static FloorGameOverImpl* Create();
  FloorGameOverImpl();

  void Init();
  // t in (0, 1]; 0 or below counts as fully shown.
  void ShowProgress(float t);
  void OnTouchUp(MYUI::UIEventArgs* args) override;
};

namespace GamePlay {
// "5KEY    HARD": the key mode (0-2) and the difficulty (0-2) of a chart;
// an unknown part adds nothing.
std::wstring KeyAndDifficultyText(int keyMode, int difficulty);
// Text id of the comment on an accuracy below 1, or 0 at 1 or more (the
// label keeps what it had).
int32_t AccuracyCommentText(float accuracy);
}  // namespace GamePlay
