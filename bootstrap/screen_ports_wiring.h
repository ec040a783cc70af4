// The screens' ports to the features above them, wired to the real
// singletons (or marked where the owner is not built yet).
#pragma once

#include "screens/kit/energy_port.h"
#include "screens/kit/energy_present_port.h"
#include "screens/kit/floor_port.h"
#include "screens/kit/guild_port.h"
#include "screens/kit/item_port.h"
#include "screens/kit/papa_play_port.h"
#include "screens/kit/player_port.h"
#include "screens/kit/popup_port.h"
#include "screens/kit/privilege_port.h"
#include "screens/kit/rank_port.h"
#include "screens/kit/role_port.h"
#include "screens/kit/share_port.h"
#include "screens/kit/song_selection_port.h"
#include "screens/kit/start_lock_port.h"
#include "screens/kit/top_up_port.h"

namespace GamePlay {

// The shop's energy monitor and its purchase popup.
class BootEnergy : public EnergyPort {
 public:
  int32_t GetEnergyCount() override;
  void SetEnergyCount(int32_t energy) override;
  std::wstring GetExtraEnergyText() override;
  const std::wstring& GetEnergyCountdownText() override;
  bool IsEnergyCharged() override;
  bool IsEnergySpent() override;
  void SetEnergySpent(bool spent) override;
  void ShowBuyEnergy() override;
};

// The share log, its board and the share cards of the social feature.
class BootShares : public SharePort {
 public:
  bool CanShare(int32_t shareId) override;
  void ResetShareState(int32_t shareId) override;
  void OpenShareBoard(int32_t shareId, IShareHandler* handler, int32_t target) override;
  void ShareFromMainPage(int32_t shareId, int32_t target, const std::string& text) override;
  void ClearShareRecords() override;
  void SendShareReport() override;
  RankChangeShareView* CreateRankChangeShare() override;
  FloorSumShareView* CreateFloorSumShare() override;
};


// The role data and its pictures.
class BootRoles : public RolePort {
 public:
  bool ShowCurrentRolePicture(MYUI::Picture* picture, MYUI::Picture* defaultPicture) override;
  int32_t GetRolePictureId(int32_t roleId) override;
  bool HasCurrentRole() override;
  int32_t GetCurrentRolePictureId() override;
  int32_t GetCurrentRoleLevel() override;
  void ShowRoleHead(MYUI::Picture* picture, int32_t pictureId) override;
  void ResetRoleHead(MYUI::Picture* picture) override;
  void ShowCurrentRoleHd(MYUI::Picture* picture) override;
  int32_t ApplyRoleBonus(int32_t value) override;
  void ShowRolePicture(MYUI::Picture* picture, int32_t roleId) override;
  bool FindOwnedRoleName(int32_t roleId, std::string& name) override;
  bool FindTimeLimitRole(int32_t id, std::string& name, int32_t& level) override;
  int32_t GetOwnedRoleLevel(int32_t roleId) override;
};

// The PaPa play stage and its layer of windows.
class BootPaPaPlay : public PaPaPlayPort {
 public:
  bool IsPaPaItemPageShown() override;
  void SendPaPaPlayRequest() override;
  void OnPaPaItemUsed(int32_t itemId, bool refreshSlots) override;
  void PlayPaPaStartEffect() override;
  void PlayPaPaBloodEffect() override;
};

// Each start stage's lock, asked of the stage the id names.
class BootStartLocks : public StartLockPort {
 public:
  bool IsClickLocked(int32_t stageId) override;
};

// The floor start stage, the friends' floor invitations and the reward box stage.
class BootFloors : public FloorPort {
 public:
  bool IsShortFloorStart() override;
  std::wstring GetFloorGoalText() override;
  void SetFloorRefetch(bool refetch) override;
  void SetFloorClosed(bool closed) override;
  void ShowFriendsFloorInvite() override;
  void OpenVersusRewardBox() override;
};

// The item manager and the trial-song manager.
class BootItems : public ItemPort {
 public:
  int32_t GetOwnedItemCount(int32_t itemId) override;
  int32_t GetItemCountByType(int32_t type) override;
  int32_t CountMarkedItems() override;
  void ClearLifeRecoverType() override;
  void SetTrialSongBackedOut() override;
  int32_t GetTrialPackageId() override;
  void RequestShopForTrialPack() override;
};

// The membership manager and the noble data and windows.
class BootPrivileges : public PrivilegePort {
 public:
  void ShowVipUI() override;
  bool VipSignsOn() override;
  int32_t GetOwnVipKind() override;
  int32_t GetBestPrivilegeNobleLevel(int32_t privilegeType) override;
  bool IsNobleEnabled() override;
  bool HasUnreceivedNobleGift() override;
  void ShowNobleUI() override;
};

// The shop's top-up window.
class BootTopUp : public TopUpPort {
 public:
  MYUI::Window* CreateBuyGold() override;
  void OpenBuyGold(MYUI::Window* buyGold, int32_t tab) override;
  void RefreshBuyGold(MYUI::Window* buyGold) override;
};

// The rank-change and winner notice stages and the weekly summary popups.
class BootRanks : public RankPort {
 public:
  void ShowFloorRankChange(const FloorPlayerInfoNotify& change, int32_t returnStage) override;
  void ShowSurviveRankChange(const SurviveRecordNotify& change, int32_t returnStage) override;
  void ShowPaPaRankChange(const PaPaPlayerInfoNotify& change, int32_t returnStage) override;
  void ShowPaPaFlaggedRankChange(const PaPaPlayerInfoNotify& change, int32_t returnStage) override;
  void ShowWinnerNotice(int32_t score, int32_t returnStage) override;
  void HideWeekRankSummary() override;
  void ShowWeekRankSummary(int32_t kind, const std::vector<SummaryPlace>& places, int32_t ownRank,
                           int32_t ownValue) override;
  void ShowWinnerRewardDesc() override;
};

// The notice, race, star, wheel, login-reward and mail box managers.
class BootPopups : public PopupPort {
 public:
  bool HasNewInnerNotices() override;
  bool HasRaceNotices() override;
  MYUI::Window* GetRaceNoticeWindow() override;
  MYUI::Window* GetPublicNoticeWindow() override;
  int32_t CountReceivableStarTasks() override;
  void ShowStarDailyUI() override;
  void EnterWheelFortune() override;
  bool IsWheelFortuneOpen() override;
  bool IsWheelFortuneReady() override;
  void CloseMainPagePopups() override;
  void RefreshActiveLoginPopup() override;
  void SendFetchMessageCount() override;
};

// The guild data manager.
class BootGuild : public GuildPort {
 public:
  void ResetGuildData() override;
  bool HasGuild() override;
};

// The PaPa mode's song selection record and its loading stage.
class BootSongSelection : public SongSelectionPort {
 public:
  void SetSongSelectionKind(int32_t kind) override;
  int32_t GetSelectedSongId() override;
  int32_t GetSelectedDifficulty() override;
  std::string GetSelectedDifficultyText() override;
  std::string GetSelectedShortSongName() override;
  bool TryEnterPaPaLoading() override;
  int32_t GetSelectedSongSource() override;
  std::wstring GetSelectedSongNameW() override;
  std::wstring GetSelectedSingerNameW() override;
  std::string GetSelectedSongResName() override;
  int32_t GetPaPaBestScore(int32_t songId, int32_t difficulty) override;
};

// The energy-present stage and the friend rows' present buttons.
class BootEnergyPresents : public EnergyPresentPort {
 public:
  bool IsEnergyReceiveOn() override;
  void EnsurePresentEnergy() override;
  void AddEnergyRow(MYUI::Control* row) override;
  void RemoveEnergyRowsOf(MYUI::Control* list) override;
  void SetEnergyPresented(const std::string& openId) override;
  void PresentEnergyTo(const std::string& openId) override;
  void AskEnergyFrom(const std::string& openId) override;
  void SendFetchPresentList() override;
};

// The player level and the personal information popups.
class BootPlayers : public PlayerPort {
 public:
  int32_t GetPlayerLevel() override;
  void ShowOwnProfile() override;
  void ShowPlayerInformation(const PlayerCard& card) override;
};

// Installs every port of the screens (start-up).
void InstallScreenPorts();

}  // namespace GamePlay
