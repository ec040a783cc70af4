// The song information screen (the window of stage 15): the chosen song,
// its short rank list, the play options and the start. Where plays cost
// energy, the start spends one and flies an energy icon from the top bar's
// spent unit to the start button before the start is reported.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "screens/kit/screen_kit.h"
#include "screens/kit/song_info_screen.h"
#include "ui/label.h"

namespace MYUI {
class Button;
}

// [SECTION] layout class

// Layout class of "Tap/MusicInfo.uilayout".
class MusicInfo : public SongInfoScreenUI {
 public:
  MYUI::Picture* PicACGrey = nullptr;
  MYUI::Picture* PicSSSGrey = nullptr;
  MYUI::Picture* PicBTGrey = nullptr;
  MYUI::Picture* PicAC = nullptr;
  MYUI::Picture* PicSSS = nullptr;
  MYUI::Picture* PicBT = nullptr;
  MYUI::Label* LabelMirror = nullptr;
  MYUI::Label* LabelEffect = nullptr;
  MYUI::Label* LabelSuperTime = nullptr;
  MYUI::MultiPicture* MPicEffect = nullptr;
  MYUI::MultiPicture* MPicMirror = nullptr;
  MYUI::MultiPicture* MPicSuperTime = nullptr;
  MYUI::MultiPicture* multilevel = nullptr;
  MYUI::Button* Button5 = nullptr;
  MYUI::Button* Button4 = nullptr;
  MYUI::Label* Label20 = nullptr;
  MYUI::Label* Label19 = nullptr;
  MYUI::Label* Label18 = nullptr;
  MYUI::Label* Label17 = nullptr;
  MYUI::Label* Label16 = nullptr;
  MYUI::Label* Label15 = nullptr;
  MYUI::Label* Label14 = nullptr;
  MYUI::Label* Label13 = nullptr;
  MYUI::Label* Label12 = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Button* btnStart = nullptr;
  MYUI::Button* Button2 = nullptr;

  void OnLoaded() override;
  static std::span<const ScreenKit::ControlBinding<MusicInfo>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

namespace GamePlay {

class MusicInfoImpl : public MusicInfo {
 public:
  static constexpr int32_t kRankNameWidth = 160;

  static MusicInfoImpl* Create();
  MusicInfoImpl();

  void Refresh() override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void RefreshMarkButtons();
  void SetRankTexts(const std::wstring names[4], const std::wstring scores[4]);
  void SetRankList(const std::string names[4], const std::wstring scores[4]);
  void SetRaceBest(int32_t score);
  void ShowTitlePicture();
  void OnLeave();

  // The top bar's links ask under this name.
  bool IsClickLocked() const { return IsStartLocked(); }

 private:
  void OnStart();
};

}  // namespace GamePlay
