// The energy purchase popup.
#pragma once

namespace GamePlay {

class BuyEnergyStage {
 public:
  static BuyEnergyStage* GetInstance();
  // Creates the popup when needed, refreshes and shows it.
  void ShowBuyEnergyUI();

 private:
  BuyEnergyStage() = default;
};

}  // namespace GamePlay
