#include "shop/energy_monitor.h"

namespace GamePlay {

EnergyMonitor* EnergyMonitor::GetInstance() {
  static EnergyMonitor* instance = new EnergyMonitor();
  return instance;
}

void EnergyMonitor::Tick(int elapsedMs) { (void)elapsedMs; }

}  // namespace GamePlay
