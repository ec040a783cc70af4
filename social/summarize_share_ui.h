// The song result card (stage 58): the score in large digits, the grade,
// the new-record mark, the song with its cover, the player and, when role
// skills apply, the current role. Setting the result opens the share board
// over it, so the board's screenshot is this card.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "app/share_handler.h"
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

// Layout class of "Tap/SummarizeShare.uilayout".
class SummarizeShareUI : public MYUI::FixedWindow {
 public:
  static constexpr int kDigits = 9;

  MYUI::Picture* PictureScoreUnit = nullptr;
  MYUI::Panel* PanelEvaluation = nullptr;
  std::array<MYUI::Picture*, ShareCard::kGradePictures> PictureEvaluation{};
  MYUI::Panel* PanelScore = nullptr;
  // The ninth digit lets a nine-digit score show whole.
  std::array<MYUI::MultiPicture*, kDigits> MultiPicScore{};
  MYUI::Label* LabelPlayerName = nullptr;
  MYUI::Picture* PictureIcon = nullptr;
  MYUI::Picture* PictureRole = nullptr;
  MYUI::Picture* PictureNewRecord = nullptr;
  MYUI::Label* LabelDiff = nullptr;
  MYUI::Label* LabelKey = nullptr;
  MYUI::Picture* PictureCover = nullptr;
  MYUI::Label* LabelSongName = nullptr;
  MYUI::Label* LabelSingerName = nullptr;
  MYUI::MultiPicture* MultiPictureLevel = nullptr;
  MYUI::Picture* PicBGEffect = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<SummarizeShareUI>> Bindings();
  static MYUI::Window* Create();
};

class SummarizeShareUIImpl : public SummarizeShareUI, public GamePlay::IShareHandler {
 public:
  static constexpr int32_t kShareId = 101;
  static constexpr int32_t kNameWidth = 120;

  static SummarizeShareUIImpl* Create();
  SummarizeShareUIImpl();
  ~SummarizeShareUIImpl() override;

  void Show();
  void Hide();
  // Fills the result and opens the share board; false when the board did
  // not open (a guest, no platform app, sharing switched off).
  bool SetResult(int32_t score, int32_t grade, bool newRecord);
  void ShowScore(int32_t score);
  void ShowSongInfo();

  void OnShareBoardClose() override;

  const ShareCard::CoverLoader& cover() const { return cover_; }

 private:
  RolePictureLoader* roleLoader_ = nullptr;  // owned
  ShareCard::CoverLoader cover_{"SummarizeShareUIImpl::ShowCover"};
};
