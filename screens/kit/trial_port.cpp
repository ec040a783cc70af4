/*
 * Holds the trial port in use; until one is set, StartTrial on the default only writes a log
 * entry.
 */
#include "screens/kit/trial_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

void TrialPort::StartTrial() { lb::LogUnwired("TrialPort::StartTrial"); }

namespace {
constinit PortSlot<TrialPort> gSlot;
}  // namespace

void SetTrialPort(TrialPort* port) { gSlot.Set(port); }
TrialPort& Trial() { return gSlot.Get(); }

}  // namespace GamePlay
