// One finger on the PaPa play field, from its touch-down to its lift: where
// it went down, where it went since and when (each input at the judge clock
// of its own moment, gameplay/play/touch_clock.h), how long it has held,
// and the note it holds (if any). The play stage keeps one per live touch,
// and in the tutorial one per note it plays by itself.
#pragma once

#include <cstdint>

namespace GamePlay {

class NoteBase;

struct PaPaTouchRecord {
  // A touch younger than this is still a fresh tap; one exactly this old
  // is not.
  static constexpr int32_t kNewTapMs = 50;
  // Where the finger went, with when (judge clock): enough steps for a
  // fresh tap and a swipe's first 90 ms at any touch rate; the touch-down
  // stays first, the oldest after it goes first.
  static constexpr int kPathSteps = 16;
  struct Step {
    int32_t at = 0;
    int16_t x = 0, y = 0;
  };

  PaPaTouchRecord() = default;
  PaPaTouchRecord(int32_t touch, int32_t startTime, int16_t px, int16_t py) { Init(touch, startTime, px, py); }

  void Init(int32_t touch, int32_t startTime, int16_t px, int16_t py) {
    touchId = touch;
    downTime = startTime;
    lastAt = startTime;
    held = 0;
    grab = 0;
    live = 1;
    lifted = false;
    upTime = 0;
    grabX = grabY = 0;
    downX = x = px;
    downY = y = py;
    note = nullptr;
    path[0] = {startTime, px, py};
    pathCount = 1;
  }
  // The tutorial's own touches follow their notes frame by frame.
  void MoveTo(int16_t px, int16_t py) {
    x = px;
    y = py;
  }
  // A finger's move at judge clock `at`; a moment before the last one (a
  // touch judged at its frame's clock after stamped ones) counts as the last.
  void MoveAt(int32_t at, int16_t px, int16_t py) {
    if (at < lastAt) at = lastAt;
    lastAt = at;
    x = px;
    y = py;
    if (pathCount == kPathSteps) {
      for (int i = 1; i + 1 < kPathSteps; ++i) path[i] = path[i + 1];
      --pathCount;
    }
    path[pathCount++] = {at, px, py};
  }
  // Where the finger was at judge clock `t` (the touch-down point before it).
  void PointAt(int32_t t, short out[2]) const {
    int i = 0;
    while (i + 1 < pathCount && path[i + 1].at <= t) ++i;
    out[0] = path[i].x;
    out[1] = path[i].y;
  }
  // A start time later than `now` (a clock that went back) still counts.
  bool IsTap(int32_t now) const { return int64_t{now} - downTime < kNewTapMs; }
  // Lets go of whatever note the record served; the record itself stays.
  void Clear() { note = nullptr; }

  // Older names the play screen's finger effects read.
  bool IsNew(int32_t time) const { return IsTap(time); }
  void SetPosition(int16_t px, int16_t py) { MoveTo(px, py); }

  int32_t touchId = 0;
  int32_t downTime = 0;  // judge clock at the moment of the touch-down
  int32_t lastAt = 0;    // judge clock of its latest input
  int32_t held = 0;      // the latest move's moment minus down time
  int32_t grab = 0;      // judge clock at which the record took hold of a note
  uint8_t live = 1;
  bool lifted = false;  // the finger rose (at upTime) before the record was done
  int32_t upTime = 0;
  int16_t grabX = 0, grabY = 0;
  int16_t downX = 0, downY = 0;
  int16_t x = 0, y = 0;
  NoteBase* note = nullptr;
  // Set for the tutorial's own touches, which real fingers never match.
  bool synthetic = false;
  Step path[kPathSteps];
  int pathCount = 0;
};

using TapRecord = PaPaTouchRecord;

}  // namespace GamePlay
