#include "bootstrap/screen_ports_wiring.h"

#include "app/game.h"
#include "guild/guild_ports.h"
#include "guild/guild_song_start_stage.h"
#include "modes/floor/floor_ports.h"
#include "modes/floor/floor_start.h"
#include "modes/floor/floor_start_ui.h"
#include "modes/floor/friends_floor_start_stage.h"
#include "modes/papa/papa_music_info_stage.h"
#include "modes/papa/papa_music_info_ui.h"
#include "modes/papa/papa_ports.h"
#include "modes/race/inner_race_manager.h"
#include "modes/race/inner_race_ui.h"
#include "ranks/last_week_rank_manager.h"
#include "ranks/rank_change_stage.h"
#include "ranks/week_rank_sum_manager.h"
#include "screens/music_info/music_info.h"
#include "screens/music_info/music_info_stage.h"
#include "shop/active_login.h"
#include "shop/energy_monitor.h"
#include "shop/shop_ports.h"
#include "shop/star_manager.h"
#include "shop/wheel_fortune_manager.h"
#include "social/inner_public_notify_manager.h"
#include "social/mail_box_stage.h"
#include "social/public_notify_manager.h"
#include "social/social_ports.h"
#include "social/winner_notify_stage.h"
#include "social/winner_reward_pop.h"

namespace GamePlay {

// A start lock is a flag of the start stage the id names: guild, floor,
// the PaPa song and the shared song information each keep their own.
bool BootStartLocks::IsClickLocked(int32_t stageId) {
  if (stageId == StageId::kFriendsFloorStart) {
    const FriendsFloorStartStage* stage = FriendsFloorStartStage::GetInstance();
    return stage && stage->IsBusy();
  }
  if (stageId == StageId::kGuildSongStart) {
    const GuildSongStartStage* stage = GuildSongStartStage::GetInstance();
    return stage && stage->IsStarting();
  }
  if (stageId == StageId::kMusicInfo) {
    const auto* stage = dynamic_cast<MusicInfoStage*>(gGame ? gGame->FindStage(stageId) : nullptr);
    return stage && stage->GetWindow() && stage->GetWindow()->IsClickLocked();
  }
  if (stageId == StageId::kFloorStart) {
    const FloorStart* floor = FloorStart::Current();
    return floor && floor->GetWindow() && floor->GetWindow()->startLocked;
  }
  if (stageId == StageId::kPaPaMusicInfo) {
    const auto* stage = dynamic_cast<PaPaMusicInfoStage*>(gGame ? gGame->FindStage(stageId) : nullptr);
    return stage && stage->GetWindow() && stage->GetWindow()->IsStartLocked();
  }
  // The other screens have no start to wait for.
  return false;
}

void BootRanks::ShowFloorRankChange(const FloorPlayerInfoNotify& change, int32_t returnStage) {
  if (auto* stage = dynamic_cast<RankChangeStage*>(gGame ? gGame->FindStage(RankChangeStage::kStageId) : nullptr))
    stage->ShowFloorRankChange(change, returnStage);
}
void BootRanks::ShowSurviveRankChange(const SurviveRecordNotify& change, int32_t returnStage) {
  if (auto* stage = dynamic_cast<RankChangeStage*>(gGame ? gGame->FindStage(RankChangeStage::kStageId) : nullptr))
    stage->ShowSurviveRankChange(change, returnStage);
}
void BootRanks::ShowPaPaRankChange(const PaPaPlayerInfoNotify& change, int32_t returnStage) {
  if (auto* stage = dynamic_cast<RankChangeStage*>(gGame ? gGame->FindStage(RankChangeStage::kStageId) : nullptr))
    stage->ShowPaPaRankChange(change, returnStage);
}
void BootRanks::ShowPaPaFlaggedRankChange(const PaPaPlayerInfoNotify& change, int32_t returnStage) {
  auto* stage = dynamic_cast<RankChangeStage*>(gGame ? gGame->FindStage(RankChangeStage::kStageId) : nullptr);
  if (stage == nullptr) return;
  stage->ShowPaPaFlaggedRankChange(change, returnStage);
  stage->SetPaPaMark();
}
void BootRanks::ShowWinnerNotice(int32_t score, int32_t returnStage) {
  if (auto* stage = dynamic_cast<WinnerNotifyStage*>(gGame ? gGame->FindStage(WinnerNotifyStage::kStageId) : nullptr))
    stage->ShowNotice(score, returnStage);
}
void BootRanks::HideWeekRankSummary() { WeekRankSumManager::GetInstance()->HideSummary(); }
void BootRanks::ShowWeekRankSummary(int32_t kind, const std::vector<SummaryPlace>& places, int32_t ownRank,
                                          int32_t ownValue) {
  std::vector<WeekRankSumManager::Place> filled;
  for (const SummaryPlace& p : places) filled.push_back({p.openId, p.nickname, p.value});
  WeekRankSumManager::GetInstance()->ShowFilled(kind, filled, ownRank, ownValue);
}
void BootRanks::ShowWinnerRewardDesc() { WinnerRewardPop::GetInstance()->ShowRewardDesc(); }

// The main page's popups come from the shop (stars, wheel, login reward),
// social (notices, mail), ranks (last week) and the race notices.
void BootPopups::RefreshActiveLoginPopup() {
  if (ActiveLogin* stage = ActiveLogin::GetInstance()) stage->RefreshPopup();
}
bool BootPopups::HasNewInnerNotices() { return InnerPublicNotifyManager::GetInstance()->newFlag; }
bool BootPopups::HasRaceNotices() { return InnerRaceManager::GetInstance()->HasNotices(); }
MYUI::Window* BootPopups::GetRaceNoticeWindow() { return InnerRaceManager::GetInstance()->GetRaceWindow(); }
int32_t BootPopups::CountReceivableStarTasks() { return StarManager::GetInstance()->CountReceivableTasks(); }
void BootPopups::ShowStarDailyUI() { StarManager::GetInstance()->ShowStarDailyUI(); }
void BootPopups::EnterWheelFortune() { WheelFortuneManager::GetInstance()->Enter(); }
MYUI::Window* BootPopups::GetPublicNoticeWindow() { return PublicNotifyManager::GetInstance()->GetWindow(); }
bool BootPopups::IsWheelFortuneOpen() { return WheelFortuneManager::GetInstance()->IsOpen(); }
bool BootPopups::IsWheelFortuneReady() { return WheelFortuneManager::GetInstance()->IsReady(); }
void BootPopups::CloseMainPagePopups() {
  WheelFortuneManager::GetInstance()->Close();
  LastWeekRankManager::GetInstance()->ClosePopup();
  StarManager::GetInstance()->HideStarDailyUI();
  InnerPublicNotifyManager::GetInstance()->Close();
}
void BootPopups::SendFetchMessageCount() { NewMessageBoxStage::GetInstance()->SendFetchMessageCount(); }

void InstallScreenPorts() {
  SetEnergyPort(EnergyMonitor::GetInstance());
  static ShopEnergyPresents energyPresents;
  SetEnergyPresentPort(&energyPresents);
  static ShopItems items;
  SetItemPort(&items);
  static ShopPrivileges privileges;
  SetPrivilegePort(&privileges);
  static ShopTopUp topUp;
  SetTopUpPort(&topUp);
  static SocialShares shares;
  SetSharePort(&shares);
  static SocialRoles roles;
  SetRolePort(&roles);
  static SocialPlayers players;
  SetPlayerPort(&players);
  static PaPaStagePort papaPlay;
  SetPaPaPlayPort(&papaPlay);
  static PaPaSongSelection songSelection;
  SetSongSelectionPort(&songSelection);
  static FloorStagePort floors;
  SetFloorPort(&floors);
  static GuildStorePort guild;
  SetGuildPort(&guild);
  static BootStartLocks startLocks;
  SetStartLockPort(&startLocks);
  static BootRanks ranks;
  SetRankPort(&ranks);
  static BootPopups popups;
  SetPopupPort(&popups);
}

}  // namespace GamePlay
