#include "app/sound/heard_position.h"

#include <algorithm>

double HeardPosition::Read(double reportedMs, double nowMs) {
  if (!anchored_ || nowMs < readAt_ || reportedMs < lastReport_ ||
      reportedMs - lastReport_ > (nowMs - readAt_) + 2 * kMaxLeadMs) {
    // A first report, a track moved back or further on than time went, or
    // a clock that went back: nothing to run on from.
    anchored_ = true;
    lastReport_ = anchorMs_ = reportedMs;
    anchorAt_ = readAt_ = nowMs;
    return reportedMs;
  }
  const double running = anchorMs_ + (nowMs - anchorAt_);
  readAt_ = nowMs;
  if (reportedMs != lastReport_) {
    // The report was mixed some time before it was seen: what the running
    // estimate holds past it stands, up to one step of the reports.
    anchorMs_ = std::clamp(running, reportedMs, reportedMs + std::min(reportedMs - lastReport_, kMaxLeadMs));
    anchorAt_ = nowMs;
    lastReport_ = reportedMs;
    return anchorMs_;
  }
  return std::min(running, reportedMs + kMaxLeadMs);
}
