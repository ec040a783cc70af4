// The friends' floor start screen (the window of stage 57): the map step's
// song with its cover, key mode, difficulty, goal, floor number and play
// style mark, a tip line running across, the friends ranked on the floor,
// the start button (one energy, flown from the top bar to the button) and
// the way to the invitations.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "screens/kit/energy_flight.h"
#include "ui/control_binding.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class ListBoxAdv;
}  // namespace MYUI

namespace GamePlay {
class GameBoard;
}

// [SECTION] layout class

// Layout class of "Tap/FriendsFloorStart.uilayout".
class FriendsFloorStartUI : public MYUI::FixedWindow {
 public:
  // fixed texts
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* ShowText = nullptr;
  // the step
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Label* ConditionTxt = nullptr;
  MYUI::Label* SongName = nullptr;
  MYUI::Label* ArtistName = nullptr;
  MYUI::Picture* SongPic = nullptr;
  // renewal tips
  MYUI::Panel* pnlRankRenewTimeTips = nullptr;
  MYUI::Label* lblRankRenewPrefix = nullptr;
  // play style
  MYUI::Picture* PicEclipseUP = nullptr;
  MYUI::Picture* PicEclipseDOWN = nullptr;
  MYUI::Picture* PicBlink = nullptr;
  MYUI::Picture* PicMirror = nullptr;
  // start
  MYUI::Button* StartBtn = nullptr;
  MYUI::Picture* StartSfxLoop = nullptr;
  MYUI::Picture* picBGEffect = nullptr;
  MYUI::Picture* StartSfx = nullptr;
  // invitations
  MYUI::Button* BtnInvite = nullptr;
  MYUI::Picture* picBG = nullptr;
  // friend ranks
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::Label* LabelNoRankTips = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<FriendsFloorStartUI>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class FriendsFloorStartUIImpl : public FriendsFloorStartUI {
 public:
  static constexpr int32_t kTipMs = 30000;
  static constexpr int32_t kTipFromX = 900;
  static constexpr int32_t kTipSpan = 1800;
  static constexpr uint32_t kBusyMs = 3000;
  static constexpr int32_t kStartToX = 803;
  static constexpr int32_t kStartToY = 578;
  static constexpr int32_t kInviteShareId = 122;

  static FriendsFloorStartUIImpl* Create();
  FriendsFloorStartUIImpl();

  void InitTexts();
  void Show();
  void Hide();
  void Update(int32_t elapsedMs);
  using FriendsFloorStartUI::Update;

  void SetSongInfo(int32_t keyMode, int32_t difficulty);
  void SetFloorInfo(int32_t floor, bool renewal);
  void SetSongCover();
  void ShowPlayStyleMarks(int32_t style);
  void AddRankRow(int32_t rank, const std::string& openId, int32_t pvpLevel, const std::string& nickname,
                  int64_t score, int32_t roleId, int32_t roleLevel);
  int32_t GetRankCount() const;
  void ClearRankList();
  void OpenBuyGold(int32_t tab);

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  int32_t tipTime = 0;
  bool startDone = false;
  bool busy = false;
  uint32_t busySince = 0;
  ScreenKit::EnergyFlight flight;
  GamePlay::GameBoard* energyBoard = nullptr;
  MYUI::Window* buyGold = nullptr;
  int32_t pullOffset = -1;

 private:
  void OnStart();
};
