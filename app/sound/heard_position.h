// Where the music is heard between the device's reports.
//
// A sound device says where its source plays only once a mixing period
// (OpenAL Soft's default: 1024 frames, some 23 ms at 44.1 kHz); read
// between two mixes, the position stands still and then jumps. A play clock
// held to such a reading judges every note against a staircase, and on a
// loaded machine, where a second holds few frames, the steps no longer
// average out. So the position runs on between reports at the speed of
// time: a new report re-anchors it, keeping what the running estimate had
// gained past the report as long as that stays within one period of it (a
// report is seen late by up to a period, never early), and between reports
// it never runs more than kMaxLeadMs past the last one, so a device that
// stalls is seen to stand still.
#pragma once

#include <optional>

class HeardPosition {
 public:
  // The most the estimate runs past the device's last report.
  static constexpr double kMaxLeadMs = 50.0;

  // The device reports `reportedMs` of the track, read at `nowMs` of a
  // steady clock; the estimate of what is heard now.
  double Read(double reportedMs, double nowMs);
  // The track stopped, was moved or replaced: the next report starts anew.
  void Reset() { anchored_ = false; }

 private:
  bool anchored_ = false;
  double lastReport_ = 0;  // the device's last reading
  double anchorMs_ = 0;    // the estimate at anchorAt_
  double anchorAt_ = 0;
  double readAt_ = 0;  // the last read
};
