/*
 * Passes the screens' port calls on to the shop's singletons. The port classes hold no state: an
 * energy target or the request to reopen a tried pack is kept in the singletons, where later code
 * picks it up. Top-up windows differ, as the screen holds them and hands them back with each call.
 */
#include "shop/shop_ports.h"

#include "screens/kit/friend_energy_present.h"
#include "shop/active_login.h"
#include "shop/buy_gold.h"
#include "shop/energy_monitor.h"
#include "shop/item_manager.h"
#include "shop/lumo_vip_manager.h"
#include "shop/noble_data_manager.h"
#include "shop/noble_ui_manager.h"
#include "shop/present_energy_stage.h"
#include "shop/star_manager.h"
#include "shop/tried_song_pack.h"
#include "shop/wheel_fortune_manager.h"

namespace GamePlay {

bool ShopEnergyPresents::IsEnergyReceiveOn() { return EnergyMonitor::GetInstance()->presentReceivingOn; }
// The result is dropped because asking for the instance is enough to make the stage on first use.
void ShopEnergyPresents::EnsurePresentEnergy() { PresentEnergyStage::GetInstance(); }
void ShopEnergyPresents::AddEnergyRow(MYUI::Control* row) { FriendEnergyPresent::GetInstance()->AddRow(row); }
void ShopEnergyPresents::RemoveEnergyRowsOf(MYUI::Control* list) {
  FriendEnergyPresent::GetInstance()->RemoveRowsOf(list);
}
void ShopEnergyPresents::SetEnergyPresented(const std::string& openId) {
  FriendEnergyPresent::GetInstance()->SetPresented(openId);
}
void ShopEnergyPresents::PresentEnergyTo(const std::string& openId) {
  // The target is stored before the request goes out, so it is in place for anything that reads it
  // during or after the send. There is one slot: a second present overwrites the first target.
  FriendEnergyPresent::GetInstance()->PresentTarget = openId;
  PresentEnergyStage::GetInstance()->SendPresentEnergy(openId.c_str());
}
void ShopEnergyPresents::AskEnergyFrom(const std::string& openId) {
  FriendEnergyPresent::GetInstance()->AskTarget = openId;
  PresentEnergyStage::GetInstance()->SendAskForEnergy(openId.c_str());
}
void ShopEnergyPresents::SendFetchPresentList() { PresentEnergyStage::GetInstance()->SendFetchPresentList(); }

int32_t ShopItems::GetOwnedItemCount(int32_t itemId) {
  const ItemManager::OwnedItem* item = ItemManager::GetInstance()->FindItem(itemId);
  return item ? item->count : 0;
}
int32_t ShopItems::GetItemCountByType(int32_t type) { return ItemManager::GetInstance()->GetItemCountByType(type); }
void ShopItems::ClearLifeRecoverType() { ItemManager::GetInstance()->lifeRecoverType = 0; }
// Adds the counts of types 1 to 10, then the single item 402. If the types sum to 5 and item 402
// has a count of 2, the result is 7; when 402 is not found it stays 5.
int32_t ShopItems::CountMarkedItems() {
  constexpr int32_t kMarkedItem = 402;
  ItemManager* items = ItemManager::GetInstance();
  int32_t sum = 0;
  for (int32_t type = 1; type <= 10; ++type) sum += items->GetItemCountByType(type);
  if (const ItemManager::OwnedItem* item = items->FindItem(kMarkedItem)) sum += item->count;
  return sum;
}
// Backing out of a trial's loading reopens the tried pack in the shop.
void ShopItems::SetTrialSongBackedOut() { TriedSongPack::GetInstance()->gotoShopRequest = 1; }
int32_t ShopItems::GetTrialPackageId() { return TriedSongPack::GetInstance()->trialPackageId; }
// Sets the same flag as SetTrialSongBackedOut. ShoppingUIImpl::Init reads it, opens the pack
// trialPackageId and clears it, so repeated calls before that open the pack once.
void ShopItems::RequestShopForTrialPack() { TriedSongPack::GetInstance()->gotoShopRequest = 1; }

void ShopPrivileges::ShowVipUI() { LumoVIPManager::GetInstance()->ShowVIPUI(); }
bool ShopPrivileges::VipSignsOn() { return LumoVIPManager::GetInstance()->IsMembershipEnabled(); }
int32_t ShopPrivileges::GetOwnVipKind() { return LumoVIPManager::GetInstance()->GetVipLevel(); }
int32_t ShopPrivileges::GetBestPrivilegeNobleLevel(int32_t privilegeType) {
  // Starts at 0 so that a lookup which writes nothing gives level 0.
  int32_t level = 0;
  NobleDataManager::GetInstance()->GetBestPrivilege(privilegeType, &level);
  return level;
}
bool ShopPrivileges::IsNobleEnabled() { return NobleDataManager::GetInstance()->IsNobleEnabled(); }
bool ShopPrivileges::HasUnreceivedNobleGift() { return NobleDataManager::GetInstance()->HasUnreceivedGift(); }
void ShopPrivileges::ShowNobleUI() { NobleUIManager::GetInstance()->ShowNobleUI(); }

MYUI::Window* ShopTopUp::CreateBuyGold() { return BuyGold::Create(); }
void ShopTopUp::OpenBuyGold(MYUI::Window* buyGold, int32_t tab) {
  // The cast is unchecked: buyGold must be null or a window from CreateBuyGold.
  if (buyGold) static_cast<BuyGoldImpl*>(buyGold)->Open(tab);
}
void ShopTopUp::RefreshBuyGold(MYUI::Window* buyGold) {
  if (buyGold) static_cast<BuyGoldImpl*>(buyGold)->Refresh();
}

int32_t ShopMainPagePopups::CountReceivableStarTasks() { return StarManager::GetInstance()->CountReceivableTasks(); }
void ShopMainPagePopups::ShowStarDailyUI() { StarManager::GetInstance()->ShowStarDailyUI(); }
void ShopMainPagePopups::EnterWheelFortune() { WheelFortuneManager::GetInstance()->Enter(); }
bool ShopMainPagePopups::IsWheelFortuneOpen() { return WheelFortuneManager::GetInstance()->IsOpen(); }
bool ShopMainPagePopups::IsWheelFortuneReady() { return WheelFortuneManager::GetInstance()->IsReady(); }
// The login-reward stage exists only once the registry made it.
void ShopMainPagePopups::RefreshActiveLoginPopup() {
  if (ActiveLogin* stage = ActiveLogin::GetInstance()) stage->RefreshPopup();
}
void ShopMainPagePopups::CloseMainPagePopups() {
  // Closes the wheel and the daily stars; the login-reward popup is left as it is.
  WheelFortuneManager::GetInstance()->Close();
  StarManager::GetInstance()->HideStarDailyUI();
}

}  // namespace GamePlay
