/*
 * Keeps the rank stage and summaries silent until a port is installed: the bodies here log their
 * names and drop their arguments. Ranks() hands out the port in the one slot that SetRankPort
 * fills.
 */
#include "screens/kit/rank_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

// returnStage is dropped as well, so without an installed port this call does not move on to that
// stage; the other three rank-change calls behave alike.
void RankPort::ShowFloorRankChange(const FloorPlayerInfoNotify&, int32_t) {
  lb::LogUnwired("RankPort::ShowFloorRankChange");
}
void RankPort::ShowSurviveRankChange(const SurviveRecordNotify&, int32_t) {
  lb::LogUnwired("RankPort::ShowSurviveRankChange");
}
void RankPort::ShowPaPaRankChange(const PaPaPlayerInfoNotify&, int32_t) {
  lb::LogUnwired("RankPort::ShowPaPaRankChange");
}
void RankPort::ShowPaPaFlaggedRankChange(const PaPaPlayerInfoNotify&, int32_t) {
  lb::LogUnwired("RankPort::ShowPaPaFlaggedRankChange");
}
void RankPort::HideWeekRankSummary() { lb::LogUnwired("RankPort::HideWeekRankSummary"); }
void RankPort::ShowWeekRankSummary(int32_t, const std::vector<SummaryPlace>&, int32_t, int32_t) {
  lb::LogUnwired("RankPort::ShowWeekRankSummary");
}
void RankPort::CloseMainPagePopups() { lb::LogUnwired("RankPort::CloseMainPagePopups"); }

namespace {
constinit PortSlot<RankPort> gSlot;
}  // namespace

void SetRankPort(RankPort* port) { gSlot.Set(port); }
RankPort& Ranks() { return gSlot.Get(); }

}  // namespace GamePlay
