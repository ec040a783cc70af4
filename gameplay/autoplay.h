// A player made of touches: a script of presses, moves and releases built
// from a chart, fed to the touch screen between frames as the judge clock
// reaches each entry. It takes the same road as a finger.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TouchScreen;

namespace GamePlay {

class SongChart;

struct ScriptedTouch {
  enum Phase : int { kDown = 0, kMove = 4, kUp = 2 };  // the touch screen's phases
  int32_t at = 0;  // judge clock
  int touchId = 0;
  int phase = kDown;
  short x = 0, y = 0;
};

// Every note touched at the centre of its windows (judge clock note time +
// `centre`), on the lane centres of `laneCount` lanes at the judging line:
// taps rise 50 ms later, holds at their end, slides are pressed on their
// lane 100 ms before their centre and moved to lane + value at it, chains
// are followed by one finger. Sorted by time; one finger's entries keep
// their order.
std::vector<ScriptedTouch> BuildAutoplayScript(const SongChart& chart, int laneCount, float centre);

class TouchFeeder {
 public:
  void SetScript(std::vector<ScriptedTouch> script);
  // Hands every entry due at `judgeClock` to the touch screen, in order.
  void Feed(int32_t judgeClock, TouchScreen& screen);
  bool Done() const { return next_ >= script_.size(); }
  size_t Remaining() const { return script_.size() - next_; }

 private:
  std::vector<ScriptedTouch> script_;
  size_t next_ = 0;
};

}  // namespace GamePlay
