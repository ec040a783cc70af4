// The shop's answers to the play screens below it: energy and the noble
// privileges. Installed at start-up (SetPlayShopView).
#pragma once

#include "gameplay/play/play_context.h"

namespace GamePlay {

class ShopPlayView : public PlayShopView {
 public:
  static ShopPlayView* GetInstance();
  int32_t GetEnergy() const override;
  void SetEnergy(int32_t count) override;
  int32_t GetGold() const override;
  int32_t GetDiamonds() const override;
  bool IsEnergySpent() const override;
  bool IsEnergyCostOn() const override;
  bool HasNobleLevelTwo() const override;
  int32_t GetMaxPrivilegeValue(int32_t type) const override;
};

}  // namespace GamePlay
