// The floor result card (stage 59): the floor with its two captions, the
// floor score, the song score, the total score in large digits, the grade,
// the song with its cover, the player and the current role. Setting the
// result opens the share board over it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "app/share_handler.h"
#include "screens/kit/share_port.h"
#include "social/share_card.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Label;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

class RolePictureLoader;

// Layout class of "Tap/FloorSumShare.uilayout".
class FloorSumShareUI : public MYUI::FixedWindow {
 public:
  static constexpr int kDigits = 9;

  MYUI::Picture* PicturePassEffect = nullptr;
  MYUI::Picture* PicturePassEffectAdd = nullptr;
  MYUI::Label* LabelFloor1 = nullptr;
  MYUI::Label* LabelFloor0 = nullptr;
  MYUI::Label* LabelFloor = nullptr;
  MYUI::Label* LabelSongScore = nullptr;
  MYUI::Label* LabelFloorScore = nullptr;
  MYUI::Picture* PictureFloorScore = nullptr;
  MYUI::Picture* PictureScoreUnit = nullptr;
  MYUI::Panel* PanelEvaluation = nullptr;
  std::array<MYUI::Picture*, ShareCard::kGradePictures> PictureEvaluation{};
  MYUI::Panel* PanelScore = nullptr;
  // The ninth digit lets a nine-digit score show whole.
  std::array<MYUI::MultiPicture*, kDigits> MultiPicScore{};
  MYUI::Label* LabelPlayerName = nullptr;
  MYUI::Picture* PictureIcon = nullptr;
  MYUI::Picture* PictureSongScore = nullptr;
  MYUI::Picture* PictureRole = nullptr;
  MYUI::Label* LabelKey = nullptr;
  MYUI::Label* LabelDiff = nullptr;
  MYUI::Picture* PictureCover = nullptr;
  MYUI::Label* LabelSongName = nullptr;
  MYUI::Label* LabelSingerName = nullptr;
  MYUI::MultiPicture* MultiPictureLevel = nullptr;
  MYUI::Picture* PicBGEffect = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<FloorSumShareUI>> Bindings();
  static MYUI::Window* Create();
};

class FloorSumShareUIImpl : public FloorSumShareUI,
                            public GamePlay::IShareHandler,
                            public GamePlay::FloorSumShareView {
 public:
  static constexpr int32_t kNameWidth = 150;
  static constexpr int32_t kEffectShift = 20;

  static FloorSumShareUIImpl* Create();
  // The object behind a window FloorSumShareUI::Create made; null otherwise.
  static FloorSumShareUIImpl* Of(MYUI::Window* window);
  FloorSumShareUIImpl();
  ~FloorSumShareUIImpl() override;

  // Once per card: the captions, and the pass effects moved off their
  // layout place.
  void SetTexts();
  void Show() override;
  void Hide() override;
  bool SetResult(int32_t shareId, int32_t floor, int32_t floorScore, int32_t totalScore, int32_t songScore,
                 int32_t grade) override;
  MYUI::Control* CardControl() override { return this; }
  void ShowScore(int32_t score);
  void ShowSongInfo();

  void OnShareBoardClose() override;
  void OnClick(MYUI::UIEventArgs* args) override { (void)args; }

 private:
  RolePictureLoader* roleLoader_ = nullptr;  // owned
  ShareCard::CoverLoader cover_{"FloorSumShareUIImpl::ShowCover"};
};
