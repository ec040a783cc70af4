// What the screens ask of the features that sit above them (shop, social,
// the modes, guilds, versus play, ranks). Those layers install one
// implementation at start-up (bootstrap wires it); every default logs once
// that it is not wired and answers "nothing there", so a screen runs with
// any subset wired and a test installs a double (tests/fakes/).
//
// Add an operation here only when a screen needs a feature's own state or
// window; what lies below screens/ (the connection manager, the
// configuration, the tables) is called directly.
#pragma once

#include <cstdint>
#include <string>

namespace MYUI {
class Picture;
class Window;
}  // namespace MYUI

namespace GamePlay {

class ScreenLinks {
 public:
  virtual ~ScreenLinks() = default;

  // [SECTION] Energy (the shop's energy monitor) and level
  virtual int32_t GetEnergyCount();
  // Energy above five as text, empty at five or less.
  virtual std::wstring GetExtraEnergyText();
  // Time to the next energy as clock text, empty when full.
  virtual std::wstring GetEnergyCountdownText();
  virtual int32_t GetPlayerLevel();
  // The PaPa play stage shows its item page (it then takes the answers of
  // item purchases itself).
  virtual bool IsPaPaItemPageShown();

  // [SECTION] Start screens of other features
  // The click lock of a start screen, by its stage id: set by its start
  // button, cleared once more than 3,000 ms have passed.
  virtual bool IsClickLocked(int32_t stageId);
  // The floor start stage was opened for a short floor.
  virtual bool IsShortFloorStart();

  // [SECTION] Shop windows and noble data
  // The noble level that gives the best privilege of that type; 0: none.
  virtual int32_t GetBestPrivilegeNobleLevel(int32_t privilegeType);
  // The top-up window, made hidden; Open shows it on a tab (2: diamonds to
  // gold).
  virtual MYUI::Window* CreateBuyGold();
  virtual void OpenBuyGold(MYUI::Window* buyGold, int32_t tab);
  virtual void ShowBuyEnergy();
  virtual void RefreshActiveLoginPopup();

  // [SECTION] Login road (shares, guild, floors)
  // Forget the share records; send a pending share report.
  virtual void ClearShareRecords();
  virtual void SendShareReport();
  // Forget the player's guild details and applications.
  virtual void ResetGuildData();
  // The floor start stage fetches its floor information again on entry.
  virtual void SetFloorRefetch(bool refetch);

  // [SECTION] Profiles
  // The personal information popup filled with the player's own data.
  virtual void ShowOwnProfile();

  // [SECTION] Main page: roles, notices, nobles, stars, items, wheel, guild,
  // shares
  // Shows the current role's picture in `picture` (with `defaultPicture`
  // while it loads); false when there is no current role.
  virtual bool ShowCurrentRolePicture(MYUI::Picture* picture, MYUI::Picture* defaultPicture);
  virtual void HideWeekRankSummary();
  // The in-game notices hold unseen ones; the race notices hold any.
  virtual bool HasNewInnerNotices();
  virtual bool HasRaceNotices();
  virtual bool IsNobleEnabled();
  virtual bool HasUnreceivedNobleGift();
  virtual void ShowNobleUI();
  virtual int32_t CountReceivableStarTasks();
  virtual void ShowStarDailyUI();
  // Owned items of types 1 to 10 plus the owned count of item 402.
  virtual int32_t CountMarkedItems();
  virtual void EnterWheelFortune();
  virtual bool HasGuild();
  virtual bool CanShare(int32_t shareId);
  virtual void ShareFromMainPage(int32_t shareId, int32_t target, const std::string& text);
  // The public notice manager's window (made on first use), or null.
  virtual MYUI::Window* GetPublicNoticeWindow();
};

// Not owned; null restores the defaults.
void SetScreenLinks(ScreenLinks* links);
ScreenLinks& Links();

}  // namespace GamePlay
