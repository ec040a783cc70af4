// One finger on the PaPa play field, from its touch-down to its lift: where
// it went down and where it is now, how long it has held, and the note it
// holds (if any). The play stage keeps one per live touch.
#pragma once

#include <cstdint>

namespace GamePlay {

class NoteBase;

struct TapRecord {
  // A touch younger than this is still a fresh tap.
  static constexpr int32_t kNewTapMs = 50;

  TapRecord(int32_t touchId, int32_t downTime, int16_t x, int16_t y)
      : touchId(touchId), downTime(downTime), downX(x), downY(y), x(x), y(y) {}

  bool IsNew(int32_t time) const { return time - downTime < kNewTapMs; }
  void SetPosition(int16_t px, int16_t py) {
    x = px;
    y = py;
  }

  int32_t touchId = 0;
  int32_t downTime = 0;
  int32_t held = 0;
  int32_t grab = 0;
  uint8_t live = 1;
  int16_t grabX = 0, grabY = 0;
  int16_t downX = 0, downY = 0;
  int16_t x = 0, y = 0;
  NoteBase* note = nullptr;
};

}  // namespace GamePlay
