// The winner notice: after a PaPa result that calls for it, the player's
// head, name and score, the song with its title picture, the current
// role's large picture, a panel that slides in with two groups of effects,
// a share button and a confirm button back to the stage that opened it.
#pragma once

#include <cstdint>
#include <span>

#include "app/share_handler.h"
#include "core/stage_id.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Panel;
class Picture;
}  // namespace MYUI

class RolePictureLoader;

// Layout class of "Tap/WinnerNotify.uilayout".
class WinnerNotifyUI : public MYUI::FixedWindow {
 public:
  MYUI::Picture* PictureRole = nullptr;
  MYUI::Panel* Panel4 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* titlePic = nullptr;
  MYUI::Label* userName = nullptr;
  MYUI::Label* userScoreTxt = nullptr;
  MYUI::Label* userScore = nullptr;
  MYUI::Picture* Picture71 = nullptr;
  MYUI::Picture* Picture70 = nullptr;
  MYUI::Button* btnConfirm = nullptr;
  MYUI::Picture* PictureShareSfx = nullptr;
  MYUI::Button* ShareBtn = nullptr;
  MYUI::Picture* Picture73 = nullptr;
  MYUI::Picture* Picture75 = nullptr;
  MYUI::Panel* Panel2 = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Label* SongName = nullptr;
  MYUI::Label* ArtistName = nullptr;
  MYUI::Picture* Picture9 = nullptr;
  MYUI::Picture* Picture74 = nullptr;
  MYUI::Picture* Picture72 = nullptr;
  MYUI::Picture* picMask = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<WinnerNotifyUI>> Bindings();
  static MYUI::Window* Create();
};

class WinnerNotifyUIImpl : public WinnerNotifyUI, public GamePlay::IShareHandler {
 public:
  static constexpr int32_t kShareId = 119;
  static constexpr int32_t kArriveSound = 9;
  static constexpr int32_t kStartX = -475, kArriveX = 250, kSettleX = 247, kPanelY = 170;
  static constexpr int32_t kArriveFrames = 8, kSettleFrames = 5;
  static constexpr int32_t kSettleAfterMs = 100;
  static constexpr int32_t kNameWidth = 180, kSongTextWidth = 170;
  static constexpr int32_t kScoreCaptionX = 186, kScoreX = 270;
  static constexpr int32_t kGlowX = 175, kGlowY = 97;

  static WinnerNotifyUIImpl* Create();
  WinnerNotifyUIImpl();
  ~WinnerNotifyUIImpl() override;

  void Show();
  void Hide();
  void Update(int32_t deltaMs);
  void SetData(int32_t score, int32_t returnStage);
  void FillSongInfo();
  void FillPlayerTexts(int32_t score);
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  void OnShareBoardOpen() override;
  void OnShareBoardClose() override;
  void OnShareEnd() override { OnShareBoardClose(); }

  int32_t returnStage() const { return returnStage_; }
  int32_t timer() const { return timer_; }

 private:
  void ShowShareButton();

  int32_t timer_ = 0;
  // Until a notice names it, confirming leads to the main page.
  int32_t returnStage_ = GamePlay::StageId::kMainPage;
  RolePictureLoader* roleLoader_ = nullptr;  // owned
};
