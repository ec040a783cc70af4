// One finger on the PaPa play field, from its touch-down to its lift: where
// it went down and where it is now, how long it has held, and the note it
// holds (if any). The play stage keeps one per live touch, and in the
// tutorial one per note it plays by itself.
#pragma once

#include <cstdint>

namespace GamePlay {

class NoteBase;

struct PaPaTouchRecord {
  // A touch younger than this is still a fresh tap; one exactly this old
  // is not.
  static constexpr int32_t kNewTapMs = 50;

  PaPaTouchRecord() = default;
  PaPaTouchRecord(int32_t touch, int32_t startTime, int16_t px, int16_t py) { Init(touch, startTime, px, py); }

  void Init(int32_t touch, int32_t startTime, int16_t px, int16_t py) {
    touchId = touch;
    downTime = startTime;
    held = 0;
    grab = 0;
    live = 1;
    grabX = grabY = 0;
    downX = x = px;
    downY = y = py;
    note = nullptr;
  }
  void MoveTo(int16_t px, int16_t py) {
    x = px;
    y = py;
  }
  // A start time later than `now` (a clock that went back) still counts.
  bool IsTap(int32_t now) const { return int64_t{now} - downTime < kNewTapMs; }
  // Lets go of whatever note the record served; the record itself stays.
  void Clear() { note = nullptr; }

  // Older names the play screen's finger effects read.
  bool IsNew(int32_t time) const { return IsTap(time); }
  void SetPosition(int16_t px, int16_t py) { MoveTo(px, py); }

  int32_t touchId = 0;
  int32_t downTime = 0;
  int32_t held = 0;  // play clock minus down time, as of the last move
  int32_t grab = 0;  // play clock when the record took hold of a note
  uint8_t live = 1;
  int16_t grabX = 0, grabY = 0;
  int16_t downX = 0, downY = 0;
  int16_t x = 0, y = 0;
  NoteBase* note = nullptr;
  // Set for the tutorial's own touches, which real fingers never match.
  bool synthetic = false;
};

using TapRecord = PaPaTouchRecord;

}  // namespace GamePlay
