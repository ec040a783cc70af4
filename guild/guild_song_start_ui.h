// The guild song start screen (the window of stage 64): the guild song's
// cover, name, artist, key mode, difficulty and target, the members ranked
// on it, and the start button with the energy unit's flight from the top
// bar.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "screens/kit/energy_flight.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Panel;
class Picture;
}  // namespace MYUI

namespace GamePlay {
class GameBoard;
}

class GuildSongStartUIImpl;

// [SECTION] layout class

// Layout class of "Tap/GuildSongStart.uilayout"; members in binding order.
class GuildSongStartUI : public MYUI::FixedWindow {
 public:
  MYUI::Button* BtnGuildSongRank = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::Picture* StartSfxLoop = nullptr;
  MYUI::Picture* StartSfx = nullptr;
  MYUI::Button* ButtonGuildSongStart = nullptr;
  MYUI::Panel* pnlRankRenewTimeTips = nullptr;
  MYUI::Label* lblRankRenewPrefix = nullptr;
  MYUI::Picture* PicMirror = nullptr;
  MYUI::Picture* PicBlink = nullptr;
  MYUI::Picture* PicEclipseDOWN = nullptr;
  MYUI::Picture* PicEclipseUP = nullptr;
  MYUI::Label* ConditionTxt = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Label* ArtistName = nullptr;
  MYUI::Label* SongName = nullptr;
  MYUI::Picture* SongPic = nullptr;
  MYUI::Picture* picBGEffect = nullptr;
  MYUI::Label* ShowText1 = nullptr;
  MYUI::Label* ShowText2 = nullptr;
  MYUI::Label* ShowText3 = nullptr;
  MYUI::Label* ShowText4 = nullptr;
  MYUI::Label* ShowText5 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<GuildSongStartUI>> Bindings();
  // Makes the window (hidden) under the UI root; the behaviour object.
  static GuildSongStartUIImpl* Create();
};

// [SECTION] behaviour class

class GuildSongStartUIImpl : public GuildSongStartUI {
 public:
  // The start and the top bar's back stay locked this long after a start.
  static constexpr uint32_t kStartingMs = 3000;
  static constexpr int32_t kStartToX = 803;
  static constexpr int32_t kStartToY = 578;
  static constexpr int32_t kRowNameWidth = 120;
  static constexpr int32_t kGoldExchangeTab = 2;

  static GuildSongStartUIImpl* Create();
  GuildSongStartUIImpl();

  // Once after creation: the fixed texts and the hidden controls.
  void InitTexts();
  // Every entry: idle again, the effects playing, the energy unit ready.
  void Open();
  void Close();
  void Tick(int32_t elapsedMs);
  void ShowCover();
  void ShowSongInfo(int32_t keyMode, int32_t difficulty);
  void OpenGoldExchange();
  void AddRankEntry(int32_t rank, const std::string& openId, const std::string& name, int32_t score,
                    int32_t roleId, int32_t roleLevel);
  int32_t GetEntryCount() const;
  void ClearRankList();

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  bool startConfirmed = false;
  bool starting = false;
  // This screen's start spent a unit that no play has taken yet.
  bool unitSpent = false;
  uint32_t startTime = 0;
  ScreenKit::EnergyFlight flight;
  GamePlay::GameBoard* energyBoard = nullptr;
  MYUI::Window* goldExchange = nullptr;
  // The vertical offset of the last page asked during the current pull
  // past the end; -1 when none. One value for the whole process.
  static int32_t pullOffset;

 private:
  void OnStart();
};
