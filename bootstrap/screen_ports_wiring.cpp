#include "bootstrap/screen_ports_wiring.h"

#include <cstdlib>
#include <unordered_map>

#include "app/game.h"
#include "data/table_records.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_song_start_stage.h"
#include "modes/floor/floor_start.h"
#include "modes/floor/floor_start_ui.h"
#include "modes/floor/friends_floor_invite_manager.h"
#include "modes/floor/friends_floor_start_stage.h"
#include "modes/floor/reward_box_stage.h"
#include "modes/other/inner_race_manager.h"
#include "modes/other/inner_race_ui.h"
#include "modes/papa/papa_game_stage.h"
#include "modes/papa/papa_game_ui_layer.h"
#include "modes/papa/papa_loading_stage.h"
#include "modes/papa/papa_music_info_stage.h"
#include "modes/papa/papa_music_info_ui.h"
#include "modes/papa/select_song_info.h"
#include "platform/log.h"
#include "ranks/last_week_rank_manager.h"
#include "ranks/rank_change_stage.h"
#include "ranks/week_rank_sum_manager.h"
#include "screens/kit/friend_energy_present.h"
#include "screens/kit/player_data_helper.h"
#include "screens/music_info/music_info.h"
#include "screens/music_info/music_info_stage.h"
#include "shop/active_login.h"
#include "shop/buy_energy_stage.h"
#include "shop/buy_gold.h"
#include "shop/energy_monitor.h"
#include "shop/item_manager.h"
#include "shop/lumo_vip_manager.h"
#include "shop/noble_data_manager.h"
#include "shop/noble_ui_manager.h"
#include "shop/present_energy_stage.h"
#include "shop/star_manager.h"
#include "shop/test_bag_song_manager.h"
#include "shop/wheel_fortune_manager.h"
#include "social/floor_sum_share_ui.h"
#include "social/inner_public_notify_manager.h"
#include "social/new_message_box_stage.h"
#include "social/personal_information_stage.h"
#include "social/player_level.h"
#include "social/public_notify_manager.h"
#include "social/rank_change_share_ui.h"
#include "social/role_data_manager.h"
#include "social/role_picture_loader.h"
#include "social/share_log.h"
#include "social/winner_notify_stage.h"
#include "social/winner_reward_pop.h"

namespace GamePlay {

int32_t BootEnergy::GetEnergyCount() { return EnergyMonitor::GetInstance()->energy; }
std::wstring BootEnergy::GetExtraEnergyText() { return EnergyMonitor::GetInstance()->GetExtraEnergyText(); }
const std::wstring& BootEnergy::GetEnergyCountdownText() {
  return EnergyMonitor::GetInstance()->GetCountdownText();
}
bool BootEnergy::IsEnergyCharged() { return EnergyMonitor::GetInstance()->energyCostOn; }
void BootEnergy::SetEnergyCount(int32_t energy) {
  EnergyMonitor::GetInstance()->SetEnergy(energy);
  // A start's unit counted down or given back: what the top bar shows now.
  LB_LOG("EnergyMonitor: energy %d, counted by a start", EnergyMonitor::GetInstance()->energy);
}
bool BootEnergy::IsEnergySpent() { return EnergyMonitor::GetInstance()->IsEnergySpent(); }
void BootEnergy::SetEnergySpent(bool spent) { EnergyMonitor::GetInstance()->SetEnergySpent(spent); }
void BootEnergy::ShowBuyEnergy() { BuyEnergyStage::GetInstance()->ShowBuyEnergyUI(); }

void BootShares::ClearShareRecords() { ShareLog::GetInstance()->Clear(); }
void BootShares::SendShareReport() { ShareLog::GetInstance()->SendShareReport(); }
RankChangeShareView* BootShares::CreateRankChangeShare() {
  return RankChangeShareUIImpl::Of(RankChangeShareUI::Create());
}
FloorSumShareView* BootShares::CreateFloorSumShare() {
  FloorSumShareUIImpl* card = FloorSumShareUIImpl::Of(FloorSumShareUI::Create());
  if (card) card->SetTexts();
  return card;
}
void BootShares::ResetShareState(int32_t shareId) { ShareLog::GetInstance()->ResetShareState(shareId); }
void BootShares::OpenShareBoard(int32_t shareId, IShareHandler* handler, int32_t target) {
  ShareLog::GetInstance()->OpenShareBoard(shareId, handler, target);
}
bool BootShares::CanShare(int32_t shareId) { return ShareLog::GetInstance()->CanShare(shareId); }
void BootShares::ShareFromMainPage(int32_t shareId, int32_t target, const std::string& text) {
  ShareLog::GetInstance()->ShareFromMainPage(shareId, target, text);
}

bool BootRoles::ShowCurrentRolePicture(MYUI::Picture* picture, MYUI::Picture* defaultPicture) {
  RoleDataManager* roles = RoleDataManager::GetInstance();
  const RolePtr role = roles->GetCurrentRole();
  if (!role) return false;
  static RolePictureLoader* loader = RolePictureLoader::Construct();
  loader->SetRolePictureWithOwner(picture, defaultPicture, role.get());
  return true;
}
int32_t BootRoles::GetRolePictureId(int32_t roleId) { return RoleDataManager::GetInstance()->GetRolePictureId(roleId); }
bool BootRoles::HasCurrentRole() { return RoleDataManager::GetInstance()->HasCurrentRole(); }
int32_t BootRoles::GetCurrentRolePictureId() {
  return RoleDataManager::GetInstance()->GetCurrentRolePictureId();
}
int32_t BootRoles::GetCurrentRoleLevel() { return RoleDataManager::GetInstance()->GetCurrentRoleLevel(); }
namespace {
RolePictureLoader* LoaderOf(MYUI::Picture* picture) { return RolePictureLoader::ForPicture(picture); }
}  // namespace
void BootRoles::ShowRoleHead(MYUI::Picture* picture, int32_t pictureId) {
  LoaderOf(picture)->SetPictureById(picture, pictureId, "head", "RoleHead");
}
void BootRoles::ResetRoleHead(MYUI::Picture* picture) { LoaderOf(picture)->Reset(); }
void BootRoles::ShowCurrentRoleHd(MYUI::Picture* picture) {
  const RolePtr role = RoleDataManager::GetInstance()->GetCurrentRole();
  if (role) LoaderOf(picture)->SetRolePicture(picture, role.get());
}
int32_t BootRoles::ApplyRoleBonus(int32_t value) {
  return RoleDataManager::GetInstance()->ApplyBonusPercent(value, true, 0);
}
void BootRoles::ShowRolePicture(MYUI::Picture* picture, int32_t roleId) {
  const int32_t pictureId = RoleDataManager::GetInstance()->GetRolePictureId(roleId);
  LoaderOf(picture)->SetPictureById(picture, pictureId, "hd", "RoleHD");
}
bool BootRoles::FindOwnedRoleName(int32_t roleId, std::string& name) {
  const RolePtr role = RoleDataManager::GetInstance()->FindRole(roleId);
  if (role == nullptr) return false;
  name = role->Name;
  return true;
}
bool BootRoles::FindTimeLimitRole(int32_t id, std::string& name, int32_t& level) {
  const TimeLimitCharacterRow* row = RoleDataManager::GetInstance()->FindTimeLimitRoleRow(id);
  if (row == nullptr) return false;
  name = row->name.str();
  level = row->level;
  return true;
}
int32_t BootRoles::GetOwnedRoleLevel(int32_t roleId) {
  const RolePtr role = RoleDataManager::GetInstance()->FindRole(roleId);
  return role ? role->Level : 0;
}

bool BootPaPaPlay::IsPaPaItemPageShown() {
  const auto* papa = gGame ? dynamic_cast<const PaPaGameStage*>(gGame->FindStage(PaPaGameStage::kStageId)) : nullptr;
  return papa && papa->itemPageShown;
}
void BootPaPaPlay::SendPaPaPlayRequest() {
  if (auto* papa = gGame ? dynamic_cast<PaPaGameStage*>(gGame->FindStage(PaPaGameStage::kStageId)) : nullptr)
    papa->SendPlayRequest();
}
namespace {
PaPaGameStage* PaPaStage() {
  return gGame ? dynamic_cast<PaPaGameStage*>(gGame->FindStage(PaPaGameStage::kStageId)) : nullptr;
}
}  // namespace
void BootPaPaPlay::OnPaPaItemUsed(int32_t itemId, bool refreshSlots) {
  PaPaGameStage* papa = PaPaStage();
  if (papa == nullptr) return;
  papa->OnItemUsed(itemId);
  if (refreshSlots && papa->GetLayer()) papa->GetLayer()->RefreshItems();
}
void BootPaPaPlay::PlayPaPaStartEffect() {
  if (PaPaGameStage* papa = PaPaStage(); papa && papa->GetLayer()) papa->GetLayer()->PlayStartEffect();
}
void BootPaPaPlay::PlayPaPaBloodEffect() {
  if (PaPaGameStage* papa = PaPaStage(); papa && papa->GetLayer()) papa->GetLayer()->PlayBloodEffect();
}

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

std::wstring BootFloors::GetFloorGoalText() {
  const FloorStart* floor = FloorStart::Current();
  return floor ? floor->GetNodeGoalText() : std::wstring();
}
bool BootFloors::IsShortFloorStart() {
  const FloorStart* floor = FloorStart::Current();
  return floor && floor->shortFloorId != 0;
}
void BootFloors::SetFloorRefetch(bool refetch) {
  if (FloorStart* floor = FloorStart::Current()) floor->fetchOnEnter = refetch;
}
void BootFloors::ShowFriendsFloorInvite() { FriendsFloorInviteManager::GetInstance()->ShowInvitePopup(); }
void BootFloors::SetFloorClosed(bool closed) {
  if (FloorStart* floor = FloorStart::Current()) floor->floorClosed = closed;
}
void BootFloors::OpenVersusRewardBox() {
  Game* game = Game::GetInstance();
  if (game == nullptr) return;
  if (auto* box = dynamic_cast<RewardBoxStage*>(game->FindStage(StageId::kRewardBox)))
    box->SetBoxType(RewardBoxStage::kVersusBox);
  game->ChangeStage(StageId::kRewardBox);
}

// Backing out of a trial's loading reopens the tried pack in the shop.
void BootItems::SetTrialSongBackedOut() { TestBagSongManager::GetInstance()->gotoShopRequest = 1; }
int32_t BootItems::GetTrialPackageId() { return TestBagSongManager::GetInstance()->trialPackageId; }
void BootItems::RequestShopForTrialPack() { TestBagSongManager::GetInstance()->gotoShopRequest = 1; }
int32_t BootItems::GetOwnedItemCount(int32_t itemId) {
  const ItemManager::OwnedItem* item = ItemManager::GetInstance()->FindItem(itemId);
  return item ? item->count : 0;
}
int32_t BootItems::GetItemCountByType(int32_t type) { return ItemManager::GetInstance()->GetItemCountByType(type); }
void BootItems::ClearLifeRecoverType() { ItemManager::GetInstance()->lifeRecoverType = 0; }
int32_t BootItems::CountMarkedItems() {
  constexpr int32_t kMarkedItem = 402;
  ItemManager* items = ItemManager::GetInstance();
  int32_t sum = 0;
  for (int32_t type = 1; type <= 10; ++type) sum += items->GetItemCountByType(type);
  if (const ItemManager::OwnedItem* item = items->FindItem(kMarkedItem)) sum += item->count;
  return sum;
}

void BootPrivileges::ShowVipUI() { LumoVIPManager::GetInstance()->ShowVIPUI(); }
int32_t BootPrivileges::GetBestPrivilegeNobleLevel(int32_t privilegeType) {
  int32_t level = 0;
  NobleDataManager::GetInstance()->GetBestPrivilege(privilegeType, &level);
  return level;
}
bool BootPrivileges::IsNobleEnabled() { return NobleDataManager::GetInstance()->IsNobleEnabled(); }
bool BootPrivileges::HasUnreceivedNobleGift() { return NobleDataManager::GetInstance()->HasUnreceivedGift(); }
void BootPrivileges::ShowNobleUI() { NobleUIManager::GetInstance()->ShowNobleUI(); }
bool BootPrivileges::VipSignsOn() { return LumoVIPManager::GetInstance()->IsMembershipEnabled(); }
int32_t BootPrivileges::GetOwnVipKind() { return LumoVIPManager::GetInstance()->GetVipLevel(); }

void BootTopUp::RefreshBuyGold(MYUI::Window* buyGold) {
  if (buyGold) static_cast<BuyGoldImpl*>(buyGold)->Refresh();
}
MYUI::Window* BootTopUp::CreateBuyGold() { return BuyGold::Create(); }
void BootTopUp::OpenBuyGold(MYUI::Window* buyGold, int32_t tab) {
  if (buyGold) static_cast<BuyGoldImpl*>(buyGold)->Open(tab);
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

void BootGuild::ResetGuildData() { GuildDataManager::GetInstance()->Reset(); }
bool BootGuild::HasGuild() { return GuildDataManager::GetInstance()->HasGuild(); }

void BootSongSelection::SetSongSelectionKind(int32_t kind) { PaPaGaming::SelectSongInfo::GetInstance()->source = kind; }
int32_t BootSongSelection::GetSelectedSongId() { return PaPaGaming::SelectSongInfo::GetInstance()->GetSongId(); }
int32_t BootSongSelection::GetSelectedDifficulty() { return PaPaGaming::SelectSongInfo::GetInstance()->GetDifficulty(); }
std::string BootSongSelection::GetSelectedDifficultyText() {
  return PaPaGaming::SelectSongInfo::GetInstance()->GetDifficultyText();
}
std::string BootSongSelection::GetSelectedShortSongName() {
  return PaPaGaming::SelectSongInfo::GetInstance()->GetShortSongName();
}
int32_t BootSongSelection::GetSelectedSongSource() { return PaPaGaming::SelectSongInfo::GetInstance()->source; }
std::wstring BootSongSelection::GetSelectedSongNameW() {
  return PaPaGaming::SelectSongInfo::GetInstance()->GetSongNameW();
}
std::wstring BootSongSelection::GetSelectedSingerNameW() {
  return PaPaGaming::SelectSongInfo::GetInstance()->GetSingerNameW();
}
std::string BootSongSelection::GetSelectedSongResName() {
  return PaPaGaming::SelectSongInfo::GetInstance()->GetSongResName();
}
int32_t BootSongSelection::GetPaPaBestScore(int32_t songId, int32_t difficulty) {
  const PaPaGaming::PaPaSongItem* item = PaPaGaming::SelectSongInfo::GetInstance()->FindItem(songId, difficulty);
  return item && item->bestScore > 0 ? item->bestScore : 0;
}
bool BootSongSelection::TryEnterPaPaLoading() {
  auto* loading = dynamic_cast<PaPaLoadingStage*>(Game::GetInstance()->FindStage(StageId::kPaPaLoading));
  return loading != nullptr && loading->TryEnter() == 1;
}

void BootEnergyPresents::EnsurePresentEnergy() { PresentEnergyStage::GetInstance(); }
bool BootEnergyPresents::IsEnergyReceiveOn() { return EnergyMonitor::GetInstance()->presentReceivingOn; }
void BootEnergyPresents::AddEnergyRow(MYUI::Control* row) { FriendEnergyPresent::GetInstance()->AddRow(row); }
void BootEnergyPresents::RemoveEnergyRowsOf(MYUI::Control* list) { FriendEnergyPresent::GetInstance()->RemoveRowsOf(list); }
void BootEnergyPresents::SetEnergyPresented(const std::string& openId) {
  FriendEnergyPresent::GetInstance()->SetPresented(openId);
}
void BootEnergyPresents::PresentEnergyTo(const std::string& openId) {
  FriendEnergyPresent::GetInstance()->PresentTarget = openId;
  PresentEnergyStage::GetInstance()->SendPresentEnergy(openId.c_str());
}
void BootEnergyPresents::AskEnergyFrom(const std::string& openId) {
  FriendEnergyPresent::GetInstance()->AskTarget = openId;
  PresentEnergyStage::GetInstance()->SendAskForEnergy(openId.c_str());
}
void BootEnergyPresents::SendFetchPresentList() { PresentEnergyStage::GetInstance()->SendFetchPresentList(); }

int32_t BootPlayers::GetPlayerLevel() { return PlayerLevel::GetInstance()->Level; }
void BootPlayers::ShowOwnProfile() { PersonalInformationStage::GetInstance()->ShowOwnInformation(); }
void BootPlayers::ShowPlayerInformation(const PlayerCard& card) {
  PersonalInformationStage::GetInstance()->ShowPlayerInformation(card.openId, card.level, card.nickname,
                                                                  card.rolePictureId, card.pvpLevel, card.noble, card.vip);
}

void InstallScreenPorts() {
  static BootEnergy energy;
  SetEnergyPort(&energy);
  static BootEnergyPresents energyPresents;
  SetEnergyPresentPort(&energyPresents);
  static BootShares shares;
  SetSharePort(&shares);
  static BootRoles roles;
  SetRolePort(&roles);
  static BootPlayers players;
  SetPlayerPort(&players);
  static BootPaPaPlay papaPlay;
  SetPaPaPlayPort(&papaPlay);
  static BootSongSelection songSelection;
  SetSongSelectionPort(&songSelection);
  static BootStartLocks startLocks;
  SetStartLockPort(&startLocks);
  static BootFloors floors;
  SetFloorPort(&floors);
  static BootRanks ranks;
  SetRankPort(&ranks);
  static BootItems items;
  SetItemPort(&items);
  static BootPrivileges privileges;
  SetPrivilegePort(&privileges);
  static BootTopUp topUp;
  SetTopUpPort(&topUp);
  static BootPopups popups;
  SetPopupPort(&popups);
  static BootGuild guild;
  SetGuildPort(&guild);
}

}  // namespace GamePlay
