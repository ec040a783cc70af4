// The pause popup over the PaPa play: continue, back to the song list of
// the play mode, and play again.
//
// PaPaGamePauseUI is the layout class of "Tap/PaPaGamePause.uilayout" (7
// named controls); PaPaGamePauseUIImpl fills it by play mode and takes its
// buttons. The play layer makes it on the first pause and keeps it.
#pragma once

#include <span>

#include "gameplay/screens/pause_choice.h"
#include "ui/control_binding.h"

class PaPaGamePauseUIImpl;

class PaPaGamePauseUI : public PausePopupUI {
 public:
  static constexpr const char* kScreen = "PaPaGamePause";
  static constexpr int kControlCount = 7;

  // The behaviour object, hidden, added to the UI manager's root.
  static PaPaGamePauseUIImpl* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PaPaGamePauseUI>> Bindings();
};

class PaPaGamePauseUIImpl : public PaPaGamePauseUI {
 public:
  static PaPaGamePauseUIImpl* Create();
  PaPaGamePauseUIImpl();

  // The labels and the energy mark by play mode; the caller showed it.
  void FillTexts();
  void OnTouchUp(MYUI::UIEventArgs* args) override;
};
