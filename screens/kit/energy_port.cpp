/*
 * Supplies the fallback answers of the energy port and the slot through which callers reach the
 * installed one. The fallbacks report plays as free, so SpendStartUnit returns kFree before it
 * reads the count.
 */
#include "screens/kit/energy_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

int32_t EnergyPort::GetEnergyCount() {
  lb::LogUnwired("EnergyPort::GetEnergyCount");
  return 0;
}
void EnergyPort::SetEnergyCount(int32_t) { lb::LogUnwired("EnergyPort::SetEnergyCount"); }
std::wstring EnergyPort::GetExtraEnergyText() {
  lb::LogUnwired("EnergyPort::GetExtraEnergyText");
  return {};
}
const std::wstring& EnergyPort::GetEnergyCountdownText() {
  lb::LogUnwired("EnergyPort::GetEnergyCountdownText");
  // Static because the method returns a reference, which must outlive the call.
  static const std::wstring kNone;
  return kNone;
}
bool EnergyPort::IsEnergyCharged() {
  lb::LogUnwired("EnergyPort::IsEnergyCharged");
  return false;
}
bool EnergyPort::IsEnergySpent() {
  lb::LogUnwired("EnergyPort::IsEnergySpent");
  return false;
}
void EnergyPort::SetEnergySpent(bool) { lb::LogUnwired("EnergyPort::SetEnergySpent"); }
void EnergyPort::ShowBuyEnergy() { lb::LogUnwired("EnergyPort::ShowBuyEnergy"); }

bool EnergyPort::GiveBackSpentEnergy() {
  if (!IsEnergySpent()) return false;
  // With a count of 2 and the mark set, the count becomes 3; clearing the mark makes a second call
  // return false.
  SetEnergyCount(GetEnergyCount() + 1);
  SetEnergySpent(false);
  return true;
}

namespace {
constinit PortSlot<EnergyPort> gSlot;
}  // namespace

void SetEnergyPort(EnergyPort* port) { gSlot.Set(port); }
EnergyPort& Energy() { return gSlot.Get(); }

}  // namespace GamePlay
