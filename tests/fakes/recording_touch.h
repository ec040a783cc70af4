// Records what the touch screen hands on: raw-touch listener calls and the
// per-frame calls to the touch processor, as "began 0 (10,20)" lines.
#pragma once

#include <string>
#include <vector>

#include "engine/touch_screen.h"

namespace lbtest {

// Turns touch calls into text, with one recorder for raw listeners and one for the touch
// processor. Each has its own list but the same line format, so a test can compare what reached
// both.
class RecordingTouchListener : public ITouchEventHandler {
 public:
  // Copies the two coordinates into the line during the call, so the array need not outlive it.
  void OnTouchBegan(int slot, const short p[2]) override { Add("began", slot, p[0], p[1]); }
  void OnTouchMoved(int slot, const short p[2]) override { Add("moved", slot, p[0], p[1]); }
  void OnTouchEnded(int slot, const short p[2]) override { Add("ended", slot, p[0], p[1]); }
  std::vector<std::string> calls;

 private:
  void Add(const char* what, int slot, int x, int y) {
    // Slot 1 moved to (30,40) gives "moved 1 (30,40)".
    calls.push_back(std::string(what) + " " + std::to_string(slot) + " (" + std::to_string(x) + "," +
                    std::to_string(y) + ")");
  }
};

// The last two arguments of each call are dropped; only slot and position reach the line.
class RecordingTouchProcessor : public ITouchProcessor {
 public:
  void TouchBegan(int slot, int x, int y, int, int) override { Add("began", slot, x, y); }
  void TouchMoved(int slot, int x, int y, int, int) override { Add("moved", slot, x, y); }
  void TouchEnded(int slot, int x, int y, int, int) override { Add("ended", slot, x, y); }
  std::vector<std::string> calls;

 private:
  void Add(const char* what, int slot, int x, int y) {
    calls.push_back(std::string(what) + " " + std::to_string(slot) + " (" + std::to_string(x) + "," +
                    std::to_string(y) + ")");
  }
};

}  // namespace lbtest
