/*
 * Answers the play screens by passing each call to the singleton that holds the value:
 * EnergyMonitor for energy, PlayerDataUpdater for gold and diamonds, NobleDataManager for the
 * privileges. The view keeps no copy, so a read gives what the holder has at that moment, and
 * SetEnergy is the one call that changes anything.
 */
#include "shop/play_shop_view.h"

#include "screens/kit/player_data_updater.h"
#include "shop/energy_monitor.h"
#include "shop/noble_data_manager.h"

namespace GamePlay {

ShopPlayView* ShopPlayView::GetInstance() {
  static ShopPlayView instance;
  return &instance;
}

int32_t ShopPlayView::GetEnergy() const { return EnergyMonitor::GetInstance()->energy; }
void ShopPlayView::SetEnergy(int32_t count) { EnergyMonitor::GetInstance()->SetEnergy(count); }
int32_t ShopPlayView::GetGold() const { return PlayerDataUpdater::GetInstance()->GetValue(PlayerDataUpdater::kGold); }
int32_t ShopPlayView::GetDiamonds() const {
  return PlayerDataUpdater::GetInstance()->GetValue(PlayerDataUpdater::kDiamonds);
}
bool ShopPlayView::IsEnergySpent() const { return EnergyMonitor::GetInstance()->IsEnergySpent(); }
bool ShopPlayView::IsEnergyCostOn() const { return EnergyMonitor::GetInstance()->energyCostOn; }
bool ShopPlayView::HasNobleLevelTwo() const { return NobleDataManager::GetInstance()->HasNobleLevelTwo(); }
int32_t ShopPlayView::GetMaxPrivilegeValue(int32_t type) const {
  return NobleDataManager::GetInstance()->GetMaxPrivilegeValue(type);
}

}  // namespace GamePlay
