// The share board: the popup every screenshot share runs through. It comes
// up over the screen being shared with a banner (the share's text, the
// player's nickname and head), takes the screenshot with the banner in it
// over the next frames, flashes, and then offers one button per target
// (session and zone) and a close button. The share log drives it.
#pragma once

#include <cstdint>
#include <span>

#include "core/event_manager.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

// Layout class of "Tap/ShareBoard.uilayout".
class ShareBoard : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "ShareBoard";
  static constexpr int kControlCount = 13;

  MYUI::Picture* PictureEffect = nullptr;
  MYUI::Panel* PanelShare = nullptr;
  MYUI::Button* ButtonSession = nullptr;
  MYUI::MultiPicture* MultiPictureSessionIcon = nullptr;
  MYUI::Label* LabelSession = nullptr;
  MYUI::Button* ButtonZone = nullptr;
  MYUI::MultiPicture* MultiPictureZoneIcon = nullptr;
  MYUI::Label* LabelZone = nullptr;
  MYUI::Button* ButtonClose = nullptr;
  MYUI::Panel* PanelBottom = nullptr;
  MYUI::Picture* PicturePlayerIcon = nullptr;
  MYUI::Label* LabelName = nullptr;
  MYUI::Label* LabelTitle = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<ShareBoard>> Bindings();
  static MYUI::Window* Create();
};

namespace GamePlay {

class ShareBoardUIImpl : public ShareBoard, public EventManagerHandler {
 public:
  static constexpr int kShotSound = 38;        // "song/shotscreen.wav"
  static constexpr int kFlashMs = 1500;
  static constexpr int kNameWidth = 160;
  static constexpr int kLastStep = 6;

  // The one board, made on first use (null without a UI to put it in).
  static ShareBoardUIImpl* GetInstance();
  static ShareBoardUIImpl* Create();
  ShareBoardUIImpl();
  ~ShareBoardUIImpl() override;

  // Called by the share log for a share it has accepted.
  void Open(int shareId, int target);
  void Show();
  void Fill();
  // The two target buttons by the login platform and what is shared.
  void RefreshButtons();
  // One step of the screenshot sequence per call; the frame time is unused.
  void Update(int elapsedMs);
  void OnClick(MYUI::UIEventArgs* args) override;
  void Close();
  // The stage is changing (sent at once): a shown board goes away.
  void OnEventParam(int eventId, int param) override;

  int shareId() const { return shareId_; }
  int target() const { return target_; }
  bool running() const { return running_; }
  // The step the next Update performs (one counter for the whole program).
  static int Step();

 private:
  void FinishSequence();

  int shareId_ = 0;
  int target_ = -1;
  bool running_ = false;
};

}  // namespace GamePlay
