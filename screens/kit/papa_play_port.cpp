/*
 * Holds the do-nothing defaults of the PaPa play port and the slot that PaPaPlay reads on each
 * call, so a port set later serves later calls.
 */
#include "screens/kit/papa_play_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

// False by default, so without a wired port PlayerDataUpdater ignores purchase answers during the
// PaPa stage.
bool PaPaPlayPort::IsPaPaItemPageShown() {
  lb::LogUnwired("PaPaPlayPort::IsPaPaItemPageShown");
  return false;
}
void PaPaPlayPort::SendPaPaPlayRequest() { lb::LogUnwired("PaPaPlayPort::SendPaPaPlayRequest"); }
void PaPaPlayPort::OnPaPaItemUsed(int32_t, bool) { lb::LogUnwired("PaPaPlayPort::OnPaPaItemUsed"); }
void PaPaPlayPort::PlayPaPaStartEffect() { lb::LogUnwired("PaPaPlayPort::PlayPaPaStartEffect"); }
void PaPaPlayPort::PlayPaPaBloodEffect() { lb::LogUnwired("PaPaPlayPort::PlayPaPaBloodEffect"); }

namespace {
constinit PortSlot<PaPaPlayPort> gSlot;
}  // namespace

void SetPaPaPlayPort(PaPaPlayPort* port) { gSlot.Set(port); }
PaPaPlayPort& PaPaPlay() { return gSlot.Get(); }

}  // namespace GamePlay
