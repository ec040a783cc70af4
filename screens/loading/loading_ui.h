// The loading screen: the window of the loading stage (stage 1). It shows
// the song's cover, a loading tip or the goal of the play, the progress,
// and a back button that cancels the loading and gives back the energy
// the play took.
#pragma once

#include <span>
#include <string>

#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
}

namespace GamePlay {
class GameBoard;
struct SongRecord;
}

// Layout class of "Tap/Loading.uilayout".
class LoadingUI : public MYUI::FixedWindow {
 public:
  MYUI::Label* FloorTipHead = nullptr;
  MYUI::Label* FloorTip = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Panel* pnlCoverWait = nullptr;

  void OnLoaded() override;
  static std::span<const ScreenKit::ControlBinding<LoadingUI>> Bindings();
  static MYUI::Window* Create();
};

class LoadingUIImpl : public LoadingUI {
 public:

  static LoadingUIImpl* Create();
  LoadingUIImpl();

  void SetProgressText(const std::string& utf8);
  void Refresh();
  // The song's cover behind the progress; nothing without a song.
  void ShowSongCover(const GamePlay::SongRecord* song);
  void DisableBack();
  void OnLeave();
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  GamePlay::GameBoard* CoverBoard() const { return coverBoard_; }
  const std::string& CoverPath() const { return coverPath_; }

 private:
  // The tip label, looked for among the window's direct children.
  MYUI::Label* TipLabel() const;
  void ShowGoal(MYUI::Label* tip);

  GamePlay::GameBoard* coverBoard_ = nullptr;
  std::string coverPath_;
};
