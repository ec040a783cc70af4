#include "shop/energy_monitor.h"

#include <cstdio>

namespace GamePlay {

EnergyMonitor* EnergyMonitor::GetInstance() {
  static EnergyMonitor* instance = new EnergyMonitor();
  return instance;
}

void EnergyMonitor::SetEnergy(int32_t points) {
  if (points < 0) return;
  if (points >= kFull) countdownMs = recoveryIntervalMs;
  energy = points;
}

void EnergyMonitor::SetCountdownSeconds(int32_t seconds) {
  if (seconds >= 0) countdownMs = seconds * 1000;
}

void EnergyMonitor::Tick(int elapsedMs) {
  if (IsFull()) return;
  countdownMs -= elapsedMs;
  if (countdownMs < 0) {
    ++energy;
    countdownMs = recoveryIntervalMs;
  }
}

std::wstring EnergyMonitor::GetExtraEnergyText() const {
  return energy > kFull ? std::to_wstring(energy - kFull) : std::wstring();
}

std::wstring EnergyMonitor::GetCountdownText() const {
  if (energy >= kFull) return {};
  const int32_t seconds = countdownMs > 0 ? countdownMs / 1000 : 0;
  char text[32];
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  else
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

}  // namespace GamePlay
