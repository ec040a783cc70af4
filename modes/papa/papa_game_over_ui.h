// The PaPa game-over screen, the window of stage 36: after a lost PaPa song
// it fades in the accuracy, the difficulty, a comment by accuracy and the
// retry and return buttons (return is not offered inside a match). It
// draws with the floor game over's art.
#pragma once

#include <span>

#include "gameplay/screens/game_over_screen.h"
#include "ui/control_binding.h"

namespace MYUI {
class Button;
class Picture;
}  // namespace MYUI

class PaPaGameOverImpl;

// Layout class of "Tap/PaPaGameOver.uilayout".
class PaPaGameOverUI : public GameOverScreenUI {
 public:
  static constexpr const char* kScreen = "PaPaGameOver";

  static PaPaGameOverImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PaPaGameOverUI>> Bindings();

  MYUI::Picture* EnergyIcon = nullptr;
  MYUI::Button* BtnRetry = nullptr;
  MYUI::Button* BtnReturn = nullptr;
};

class PaPaGameOverImpl : public PaPaGameOverUI {
 public:
  static constexpr int kNoEnergyAlert = 8;

  static PaPaGameOverImpl* Create();
  PaPaGameOverImpl();

  void Show(bool inMatch);
  void Hide();
  // Writes the texts and hides what fades in later.
  void Refresh();
  // Shows the content at `progress` (0 or below counts as 1).
  void SetRevealProgress(float progress);
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  // 0..1, written by the stage.
  float accuracy = 0;
  bool inMatch = false;
};
