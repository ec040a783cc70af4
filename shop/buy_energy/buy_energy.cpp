#include "shop/buy_energy/buy_energy.h"

#include "platform/gaps.h"

BuyEnergyUIImpl* BuyEnergy::Create() {
  lb::LogNotBuilt("BuyEnergy::Create", "the buy-energy popup");
  return nullptr;
}

void BuyEnergyUIImpl::Refresh() {}
