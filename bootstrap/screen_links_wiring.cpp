/*
 * Answers the screens' questions and requests by passing each one on to the shop, social, guild,
 * floor or PaPa object that holds the state. BootScreenLinks shows no state of its own here, so an
 * answer is as fresh as the singleton or stage it is read from. InstallScreenLinks has to run
 * before a screen can reach these answers through the installed links.
 */
#include "bootstrap/screen_links_wiring.h"

#include "app/game.h"
#include "modes/papa/papa_game_stage.h"
#include "guild/guild_data_manager.h"
#include "modes/floor/floor_start.h"
#include "platform/gaps.h"
#include "screens/kit/player_data_helper.h"
#include "shop/buy_energy_stage.h"
#include "shop/buy_gold.h"
#include "shop/energy_monitor.h"
#include "shop/noble_data_manager.h"
#include "social/personal_information_stage.h"
#include "social/player_level.h"
#include "social/share_log.h"

namespace GamePlay {

namespace {
constexpr const char* kClickLocks = "the click locks of the start screens";
constexpr const char* kShortFloor = "the floor start stage's short floor";
constexpr const char* kLoginRewards = "the login reward popup";
}  // namespace

int32_t BootScreenLinks::GetEnergyCount() { return EnergyMonitor::GetInstance()->energy; }
std::wstring BootScreenLinks::GetExtraEnergyText() { return EnergyMonitor::GetInstance()->GetExtraEnergyText(); }
std::wstring BootScreenLinks::GetEnergyCountdownText() { return EnergyMonitor::GetInstance()->GetCountdownText(); }
int32_t BootScreenLinks::GetPlayerLevel() { return PlayerLevel::GetInstance()->level; }
bool BootScreenLinks::IsPaPaItemPageShown() {
  // Null at either step, no game yet or no stage under that id, ends as false: dynamic_cast of a
  // null pointer gives null.
  const auto* papa = gGame ? dynamic_cast<const PaPaGameStage*>(gGame->FindStage(PaPaGameStage::kStageId)) : nullptr;
  return papa && papa->itemPageShown;
}

bool BootScreenLinks::IsClickLocked(int32_t) {
  lb::LogNotBuilt("BootScreenLinks::IsClickLocked", kClickLocks);
  return false;
}
bool BootScreenLinks::IsShortFloorStart() {
  lb::LogNotBuilt("BootScreenLinks::IsShortFloorStart", kShortFloor);
  return false;
}

int32_t BootScreenLinks::GetBestPrivilegeNobleLevel(int32_t privilegeType) {
  // Starts at 0 so that the answer is defined even if GetBestPrivilege writes nothing.
  int32_t level = 0;
  NobleDataManager::GetInstance()->GetBestPrivilege(privilegeType, &level);
  return level;
}

MYUI::Window* BootScreenLinks::CreateBuyGold() { return BuyGold::Create(); }
void BootScreenLinks::OpenBuyGold(MYUI::Window* buyGold, int32_t tab) {
  // The cast is unchecked, so the window has to be a BuyGoldImpl, as the ones from CreateBuyGold
  // are taken to be. Null is passed over.
  if (buyGold) static_cast<BuyGoldImpl*>(buyGold)->Open(tab);
}
void BootScreenLinks::ShowBuyEnergy() { BuyEnergyStage::GetInstance()->ShowBuyEnergyUI(); }
void BootScreenLinks::RefreshActiveLoginPopup() {
  lb::LogNotBuilt("BootScreenLinks::RefreshActiveLoginPopup", kLoginRewards);
}
void BootScreenLinks::ShowOwnProfile() { PersonalInformationStage::GetInstance()->ShowOwnInformation(); }

void BootScreenLinks::ClearShareRecords() { ShareLog::GetInstance()->Clear(); }
void BootScreenLinks::SendShareReport() { ShareLog::GetInstance()->SendShareReport(); }
void BootScreenLinks::ResetGuildData() { GuildDataManager::GetInstance()->Reset(); }
void BootScreenLinks::SetFloorRefetch(bool refetch) {
  // With no current floor start the request is dropped, not kept for a later one.
  if (FloorStart* floor = FloorStart::Current()) floor->refetch = refetch;
}

void InstallScreenLinks() {
  // Static, because its address is handed out and has to stay valid after this function returns.
  static BootScreenLinks links;
  SetScreenLinks(&links);
}

}  // namespace GamePlay
