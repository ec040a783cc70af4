// The short floor screen (the window of stage 32). Tab 0 lists the short
// floors, a row each (name, title picture, difficulty, progress, time
// left, reward state, enter and reset), above the points bar and its box;
// tab 1 lists the friend ranks of the short floors with the time left
// until they renew. Home goes back to the mode selection, help opens the
// rules panel, share shares the screen.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "app/share_handler.h"
#include "modes/floor/short_floor_mode_stage.h"
#include "screens/kit/share_toggle.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class ListBoxAdv;
class Panel;
class Picture;
}  // namespace MYUI

// [SECTION] layout class

// Layout class of "Tap/ShortFloorMode.uilayout".
class ShortFloorMode : public MYUI::FixedWindow {
 public:
  MYUI::Picture* picEffOpenBoxAddSfx = nullptr;
  MYUI::Picture* PictureShareSfx = nullptr;
  MYUI::Button* ShareBtn = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Panel* pnlInstruction = nullptr;
  MYUI::Label* Label22 = nullptr;
  MYUI::Label* Label21 = nullptr;
  MYUI::Label* Label20 = nullptr;
  MYUI::Label* Label19 = nullptr;
  MYUI::Label* Label18 = nullptr;
  MYUI::Label* Label17 = nullptr;
  MYUI::Label* Label16 = nullptr;
  MYUI::Label* Label15 = nullptr;
  MYUI::Label* Label14 = nullptr;
  MYUI::Label* Label13 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Button* ButtonDesc = nullptr;
  MYUI::Button* ButtonHideSong = nullptr;
  MYUI::Label* SongNameTxt = nullptr;
  MYUI::Label* Label12 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::Button* btnHome = nullptr;
  MYUI::Picture* picHomeIcon = nullptr;
  MYUI::Panel* pnlRank = nullptr;
  MYUI::Picture* picGift = nullptr;
  MYUI::Label* lblSNum = nullptr;
  MYUI::Panel* pnlTab2 = nullptr;
  MYUI::Label* lblSelect2 = nullptr;
  MYUI::Label* lblUnSelect2 = nullptr;
  MYUI::Picture* picArrow2 = nullptr;
  MYUI::Picture* picUnSelect2 = nullptr;
  MYUI::Picture* picSelect2 = nullptr;
  MYUI::Panel* pnlTab1 = nullptr;
  MYUI::Label* lblSelect1 = nullptr;
  MYUI::Label* lblUnSelect1 = nullptr;
  MYUI::Picture* picArrow1 = nullptr;
  MYUI::Picture* picUnSelect1 = nullptr;
  MYUI::Picture* picSelect1 = nullptr;
  MYUI::Picture* picProgressInner = nullptr;
  MYUI::Picture* picProgress = nullptr;
  MYUI::Button* btnHelp = nullptr;
  MYUI::Label* lblTip = nullptr;
  MYUI::Button* btnOpen = nullptr;
  MYUI::Panel* pnlRankRenewTimeTips = nullptr;
  MYUI::Label* lblRankRenewPrefix = nullptr;
  MYUI::Label* lblRankRenewTime = nullptr;
  MYUI::ListBoxAdv* lstTotalRank = nullptr;
  MYUI::ListBoxAdv* lstFloor = nullptr;
  MYUI::Picture* picBG = nullptr;
  MYUI::Picture* ColorLightSfx = nullptr;
  MYUI::Picture* picBGEffect = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<ShortFloorMode>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class ShortFloorModeImpl : public ShortFloorMode, public ScreenKit::ShareToggle {
 public:
  static constexpr int32_t kShareId = 112;
  // The points bar's inner picture is this wide when the box is just full.
  static constexpr int32_t kBarWidth = 145;
  static constexpr int32_t kRankRefreshMs = 300000;
  static constexpr int32_t kNameWidth = 200;

  static ShortFloorModeImpl* Create();
  ShortFloorModeImpl();

  void Refresh();
  void Reset();
  void SelectTab(int32_t tab);

  // [SECTION] the floor list and the points box
  void SetFloors(const std::vector<GamePlay::ShortFloorEntry>& floors);
  void AddFloorItem(int32_t index, const GamePlay::ShortFloorEntry& entry);
  void ClearFloorList();
  void OnTitlePictureReady(int32_t pictureId);
  void SetBoxPoints(int32_t collected, int32_t needed);
  void SetBoxProgress(float ratio);
  void ShowBoxReady(bool ready);
  void ShowRuleLabels(bool shown);
  void SetRuleTexts();
  ShareParts PartsOfShare() override;
  void ShowShareControls(bool shown) override;
  // Hexadecimal digits to a value; any other character counts 0, so any
  // text gives a value (colours are written as ARGB: "FFFF8800").
  static uint32_t ParseHexColour(std::string_view text);

  // [SECTION] the rank panel
  void AddRankRow(int32_t rank, const std::string& openId, const std::string& nickname, int32_t level,
                  bool notPresented, int32_t score, int32_t pvpLevel, int32_t roleId, int32_t roleLevel);
  void ClearRankList();
  int32_t GetRankRowCount() const;
  void RefreshRankRowPictures();
  void Update(int32_t elapsedMs);
  using ShortFloorMode::Update;
  void ShowRenewCountdown(int32_t remainingMs);
  void SendReceiveSwitch(bool accept);

  // [SECTION] handlers
  void OnTouchDown(MYUI::UIEventArgs*) override {}
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  // [SECTION] state
  // A row's title picture and the picture id it waits for.
  std::map<MYUI::Control*, int32_t> waitingTitles;
  std::vector<GamePlay::ShortFloorEntry> floors;
  int32_t pendingResetFloorId = 0;
  int32_t refreshTimer = 0;
  // The over-scroll that last asked for a page; -1: none since the list
  // settled.
  static int32_t lastPull;

 private:
  void AskReset(size_t index);
  // The floor of a row button's index, or null.
  const GamePlay::ShortFloorEntry* FloorAt(int32_t index) const;
  void OnRankRowClick(MYUI::Control* sender);
};
