// The main page screen: the buttons to every feature, the activity
// drop-down, the notice ticker, the markers and badges, and the two rank
// lists (screens/main_page/main_page_ranks.cpp). The main page stage owns
// the window; managers of other features reach it through the stage's
// setters.
//
// [SECTION] index: MainPageNotice | MainPage (layout class, 52 controls) |
// MainPageUIImpl: refresh and set-up, activity layout, ticker, markers,
// buttons, invitation, rank lists
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class ListBoxAdv;
}  // namespace MYUI

class SettingImpl;

// One line of the notice ticker (answer 430).
struct MainPageNotice {
  int32_t action = 0;       // action type of the action router; 0: none
  std::string argument;     // a URL for action 1
  std::string pictureOwner; // open id of the player whose head shows; empty: the speaker
  std::string text;         // UTF-8
};

// One entry of a rank page (answers 500 and 325).
struct MainPageRankEntry {
  uint32_t score = 0;
  std::string openId;
  std::string nickname;  // as the server sent it; shown through the UTF-8 reader
  bool presented = false;
  int32_t level = 0, roleId = 0, roleLevel = 0, pvpLevel = 0, noble = 0, floor = 0, vip = 0;
};

// Layout class of "Tap/MainPage.uilayout".
class MainPage : public MYUI::FixedWindow {
 public:
  MYUI::Picture* PvpIconAddEffect = nullptr;
  MYUI::Picture* PvpIconEffect = nullptr;
  MYUI::Panel* PanelScroll = nullptr;
  MYUI::Picture* PictureSpeaker = nullptr;
  MYUI::Picture* PicturePlayIconBG = nullptr;
  MYUI::Picture* PlayerIcon = nullptr;
  MYUI::Picture* PictureMask = nullptr;
  MYUI::Label* LabelScroll1 = nullptr;
  MYUI::Label* LabelScroll0 = nullptr;
  MYUI::Button* NoticeNew = nullptr;
  MYUI::Button* BtnNotice = nullptr;
  MYUI::Button* BtnInvite = nullptr;
  MYUI::Button* BtnDailyActivity = nullptr;
  MYUI::Button* ButtonQuestNum = nullptr;
  MYUI::Button* BtnFloor = nullptr;
  MYUI::Button* BtnMore = nullptr;
  MYUI::Button* ModeNew = nullptr;
  MYUI::Label* LabelSetting = nullptr;
  MYUI::Label* LabelInvite = nullptr;
  MYUI::Label* LabelNotice = nullptr;
  MYUI::Label* LabelQuest = nullptr;
  MYUI::Button* BtnSetting = nullptr;
  MYUI::Panel* PanelRank = nullptr;
  MYUI::Label* LabelNoRankTips = nullptr;
  MYUI::Button* BtnMsg = nullptr;
  MYUI::Button* BtnMsgNum = nullptr;
  MYUI::Button* BtnWeekRankTab = nullptr;
  MYUI::Button* BtnTotalRankTab = nullptr;
  MYUI::ListBoxAdv* ListWeekRank = nullptr;
  MYUI::ListBoxAdv* ListTotalRank = nullptr;
  MYUI::Panel* PanelActivity = nullptr;
  MYUI::Panel* PanelButtons = nullptr;
  MYUI::Button* BtnFete = nullptr;
  MYUI::Button* Button4 = nullptr;
  MYUI::Button* BtnMatch = nullptr;
  MYUI::Button* ButtonSurvive = nullptr;
  MYUI::Button* BtnWheelFortune = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Button* ButtonActivity = nullptr;
  MYUI::Button* ButtonActivityRed = nullptr;
  MYUI::Button* ButtonNoble = nullptr;
  MYUI::Button* ButtonNobleRed = nullptr;
  MYUI::Button* ButtonGuild = nullptr;
  MYUI::Button* BtnMap = nullptr;
  MYUI::Button* Button2 = nullptr;
  MYUI::Picture* PictureLock = nullptr;
  MYUI::Button* BtnPvp = nullptr;
  MYUI::Button* BtnItemNum = nullptr;
  MYUI::Button* ButtonRole = nullptr;
  MYUI::Picture* PictureRole = nullptr;
  MYUI::Picture* PictureDefaultRole = nullptr;
  MYUI::Picture* PicBGEffect = nullptr;

  void OnLoaded() override;
  static std::span<const ScreenKit::ControlBinding<MainPage>> Bindings();
  static MYUI::Window* Create();
};

class MainPageUIImpl : public MainPage {
 public:
  // Four rows fill the 340-pixel panel without reaching past it.
  static constexpr int32_t kActivityRow = 84;
  static constexpr int32_t kActivityMinHeight = 190;
  // Between the events list and its button, and around its rows; the
  // page's content starts under the top bar.
  static constexpr int32_t kActivityGap = 6, kActivityInset = 2, kContentTop = 88;
  static constexpr int32_t kNoticeHoldMs = 5000;
  static constexpr int32_t kNoticeScrollFrames = 30;
  static constexpr int32_t kNoticeWidth = 600;
  static constexpr int32_t kInviteShareId = 122;

  static MainPageUIImpl* Create();
  MainPageUIImpl();

  // [SECTION] Refresh and set-up
  // Every entry of the main page.
  void Refresh() override;
  void RefreshIcons();
  void HideSettings();
  void RequestReinit() { reinit_ = true; }

  // [SECTION] Activity layout and the setters of the stage
  void LayoutActivity();
  // Closes up the shown tiles of the role, noble and activity row from its
  // left end; the activity panel follows its button.
  void LayoutTileRow();
  void PlaceActivityPanel();
  void SetSurviveVisible(bool visible);
  void SetMatchVisible(bool visible);
  void SetWheelFortuneIcon(bool shown, bool ready);
  void SetFeteIcon(bool visible);
  void SetFeteNew(bool visible);
  int32_t ActivityCount() const { return activityCount_; }

  // [SECTION] Notice ticker
  void SetScrollNotices(std::vector<MainPageNotice> notices);
  void TickNotices(int32_t frameMs);
  void ShowCurrentNotices();
  void RunCurrentNotice();
  const std::vector<MainPageNotice>& Notices() const { return notices_; }
  int32_t TickerIndex() const { return tickerIndex_; }

  // [SECTION] Markers and badges
  void SetMailCount(int32_t count);
  void SetNoticeNewVisible(bool visible);
  void RefreshModeNew();
  // The current role's picture, or none; again whenever the roles change.
  void RefreshRolePicture();
  void RefreshNobleGift();
  void RefreshDailyStars();
  void RefreshItemMarker();

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  SettingImpl* GetSettings() const { return settings_; }

  // [SECTION] Rank lists (main_page_ranks.cpp): tab 1 "ListWeekRank"
  // (friends), tab 2 "ListTotalRank" (all players)
  static constexpr int32_t kNameWidth = 130;
  void SelectRankTab(int32_t tab);
  void ShowRankTip();
  // 1 while "ListWeekRank" is visible, else 2.
  int32_t GetCurrentRankTab() const;
  // Asks for the tab's first page while its list has no row.
  void EnsureRankList(int32_t tab);
  void ClearRankList(int32_t tab);
  void AddRankRow(int32_t tab, int32_t rank, const MainPageRankEntry& entry);
  void SetRankListComplete(int32_t tab);
  // Any other tab counts as complete.
  bool IsRankListComplete(int32_t tab) const;
  int32_t GetRankRowCount(int32_t tab) const;
  // Every row's pictures are shown again as it comes into view.
  void InvalidateRowPictures();
  void RefreshVisibleRows();
  // A successful page of the tab (the stage checked the result).
  void TakeRankPage(int32_t tab, int32_t total, int32_t start, const std::vector<MainPageRankEntry>& entries);
  MYUI::ListBoxAdv* RankList(int32_t tab) const;
  void OnScrollY(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;
  // The own receive-energy switch (336).
  static void SendReceiveSwitch(int32_t on);
  // The scroll offset of the last page request; -1 when none is pending.
  static int32_t lastPull;

 private:
  void SetUpOnce();
  void Invite();
  // The day number of today (server time / 86400).
  static int32_t Today();

  bool setUpDone_ = false;
  bool reinit_ = true;
  // The tile row's slots as the layout places them (read before the first
  // move).
  std::vector<int32_t> tileSlots_;
  int32_t activityCount_ = 0;
  std::vector<MainPageNotice> notices_;
  std::vector<std::wstring> noticeTexts_;  // the notices' texts, converted once
  int32_t tickerIndex_ = 0;
  int32_t tickerStep_ = 0;
  int32_t tickerElapsed_ = 0;
  int32_t tickerBaseY_ = 0;
  int32_t tickerSpacing_ = 0;
  SettingImpl* settings_ = nullptr;
  MYUI::Window* publicNotice_ = nullptr;
  struct RankListState {
    bool complete = false;
    std::vector<bool> pictureBits;  // per row: its pictures are current
  };
  RankListState rankLists_[2];
  RankListState* RankState(int32_t tab);
  void RefreshVisibleRows(int32_t tab);
};
