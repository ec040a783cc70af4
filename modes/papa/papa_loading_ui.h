// The PaPa loading screen, the window of stage 35: a spinner, the progress
// in per cent with its caption, a loading tip, the selected song's small
// cover drawn on the display list, and a back button that gives the play's
// energy back and returns to the song information (stage 38).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "screens/kit/screen_kit.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Panel;
class Picture;
}  // namespace MYUI

namespace GamePlay {
class GameBoard;
}

// Layout class of "Tap/PaPaLoading.uilayout".
class PaPaLoadingUI : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "PaPaLoading";

  MYUI::Picture* Picture2 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Panel* pnlCoverWait = nullptr;

  void OnLoaded() override;
  static std::span<const ScreenKit::ControlBinding<PaPaLoadingUI>> Bindings();
  static MYUI::Window* Create();
};

class PaPaLoadingUIImpl : public PaPaLoadingUI {
 public:

  static PaPaLoadingUIImpl* Create();
  PaPaLoadingUIImpl();

  void SetProgressText(const std::string& utf8);
  // Prepares a visit: the back controls (hidden inside a match), the
  // spinner, a random tip.
  void Reset();
  // The selected song's small cover when it is cached.
  void ShowCover();
  void ReleaseCover();
  // The server accepted the play: it can no longer be backed out of.
  void DisableBack();
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  GamePlay::GameBoard* CoverBoard() const { return coverBoard_; }
  const std::string& CoverPath() const { return coverPath_; }
  // The tip label, a direct child of the window; null without one.
  MYUI::Label* TipLabel() const;

 private:
  GamePlay::GameBoard* coverBoard_ = nullptr;
  std::string coverPath_;
};
