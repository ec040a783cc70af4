/*
 * Hands out one lazily made instance whose per-frame energy update does nothing.
 */
#include "screens/top_bar_stage.h"

namespace GamePlay {

TopBarStage* TopBarStage::GetInstance() {
  static TopBarStage* instance = new TopBarStage();
  return instance;
}

void TopBarStage::UpdateEnergyUnits(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
