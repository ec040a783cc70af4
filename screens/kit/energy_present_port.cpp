/*
 * Supplies logging fallbacks for the energy presents between friends and the slot that hands out
 * the installed port. Callers such as ShowEnergyRowButtons go through EnergyPresents() and need no
 * check for a missing port.
 */
#include "screens/kit/energy_present_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

bool EnergyPresentPort::IsEnergyReceiveOn() {
  // Answering false makes an own rank row show its receive switch as off.
  lb::LogUnwired("EnergyPresentPort::IsEnergyReceiveOn");
  return false;
}
void EnergyPresentPort::EnsurePresentEnergy() { lb::LogUnwired("EnergyPresentPort::EnsurePresentEnergy"); }
void EnergyPresentPort::AddEnergyRow(MYUI::Control*) { lb::LogUnwired("EnergyPresentPort::AddEnergyRow"); }
void EnergyPresentPort::RemoveEnergyRowsOf(MYUI::Control*) { lb::LogUnwired("EnergyPresentPort::RemoveEnergyRowsOf"); }
void EnergyPresentPort::SetEnergyPresented(const std::string&) { lb::LogUnwired("EnergyPresentPort::SetEnergyPresented"); }
void EnergyPresentPort::PresentEnergyTo(const std::string&) { lb::LogUnwired("EnergyPresentPort::PresentEnergyTo"); }
void EnergyPresentPort::AskEnergyFrom(const std::string&) { lb::LogUnwired("EnergyPresentPort::AskEnergyFrom"); }
void EnergyPresentPort::SendFetchPresentList() { lb::LogUnwired("EnergyPresentPort::SendFetchPresentList"); }

namespace {
// constinit has the slot initialised at compile time, so setting it does not depend on the order
// of static constructors.
constinit PortSlot<EnergyPresentPort> gSlot;
}  // namespace

void SetEnergyPresentPort(EnergyPresentPort* port) { gSlot.Set(port); }
EnergyPresentPort& EnergyPresents() { return gSlot.Get(); }

}  // namespace GamePlay
