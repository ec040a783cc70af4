#include "shop/buy_energy_stage.h"

#include "platform/gaps.h"

namespace GamePlay {

BuyEnergyStage* BuyEnergyStage::GetInstance() {
  static BuyEnergyStage* instance = new BuyEnergyStage();
  return instance;
}

void BuyEnergyStage::ShowBuyEnergyUI() {
  lb::LogNotBuilt("BuyEnergyStage::ShowBuyEnergyUI", "the energy purchase popup");
}

}  // namespace GamePlay
