// Where the music is heard between the device's reports.
//
// A sound device says where its source plays only once a mixing period
// (OpenAL Soft's default: 1024 frames, some 23 ms at 44.1 kHz), and only
// when its mixer has run: read between two mixes the position stands
// still and then jumps, and a mixer starved on a loaded machine leaves it
// standing for hundreds of ms before it mixes what it owes at once. What is
// heard, though, runs on at the speed of time. So the estimate is the
// steady clock less the music's start as the reports bound it: a report
// first seen at `now` was mixed at or before `now`, so the music started at
// or before `now - report`, and the smallest such bound over the last
// kMemoryMs of the track is the start. A read right after a mix gives it
// within a ms or two; the others lie later by up to a period, and a mixer
// that a loaded machine runs late, later by as much again. So the start is
// bounded over long enough that a few frames a second find it however late
// the mixer runs for seconds on end (a shorter memory let the start slip
// back by 10 to 20 ms whenever no read had come right after a mix for a
// while, and jump on again when one did, and the clock chased it).
// Between reports and through a stall the estimate runs on with the clock.
// A device that loses time (an underrun) is followed: at once when a report
// that moved on still lies kLostMs or more behind the estimate, and within
// kFollowWindowMs when every report of that long lies kFollowMs or more
// later than the start; a device whose clock runs slow is followed within
// kMemoryMs of the track. The estimate never lies behind the device's own
// report.
#pragma once

#include <array>
#include <cstddef>

class HeardPosition {
 public:
  // How much of the track the start is bounded over.
  static constexpr double kMemoryMs = 30000.0;
  // Reports of this much of the track whose bounds all lie kFollowMs or
  // more later than the start: the device lost time, less than kLostMs.
  static constexpr double kFollowWindowMs = 2000.0;
  static constexpr double kFollowMs = 30.0;
  // A report this far past the estimate is a track moved on, not a mix.
  static constexpr double kJumpMs = 250.0;
  // A report that moved on and lies this far behind the estimate: the
  // device lost that much time, and the music is heard that much later.
  static constexpr double kLostMs = 100.0;

  // The device reports `reportedMs` of the track, read at `nowMs` of a
  // steady clock; the estimate of what is heard now.
  double Read(double reportedMs, double nowMs);
  // The track stopped, was moved or replaced: the next report starts anew.
  void Reset();

 private:
  struct Bound {
    double reportMs;  // a report, when it was first seen...
    double startMs;   // ...bounds the music's start to at most this
  };
  // The bounds that may yet be the smallest, oldest first and each larger
  // than the one before it (a later report's bound replaces every larger
  // one before it), so the smallest is the first. Reports come once a
  // mixing period (some 2 to 23 ms), but only a device whose bounds rise
  // report after report keeps each: when full, the oldest goes, and such a
  // device is followed that much sooner.
  static constexpr size_t kBounds = 2048;

  void StartAnew(double reportedMs, double nowMs);
  void AddBound(double reportMs, double startMs);
  Bound& At(size_t i) { return bounds_[(first_ + i) % kBounds]; }

  bool anchored_ = false;
  double lastReport_ = 0;
  double readAt_ = 0;
  std::array<Bound, kBounds> bounds_{};
  size_t first_ = 0, count_ = 0;
};
