// A player made of touches: a script of presses, moves and releases built
// from a chart, fed to the touch screen between frames as the judge clock
// reaches each entry. It takes the same road as a finger. Two players use
// it with their own timings: the development autoplay, and the tutorial's
// demonstration, which plays with one finger where its hand picture points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gameplay/play/touch_clock.h"
#include "platform/touch_phase.h"

class TouchScreen;

namespace GamePlay {

class SongChart;

struct ScriptedTouch {
  enum Phase : int { kDown = lb::kPhaseBegan, kMove = lb::kPhaseMoved, kUp = lb::kPhaseEnded };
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

// The tutorial's demonstration: one finger (touch id `kDemonstrationTouch`)
// pressed when a note is due (note time + `travelTime`) at the lane's left
// edge on the judging line + 106; taps rise after 200 ms, holds after their
// length, slides move after 20 ms and rise after 100 ms; chains move across
// each slide 20 ms after it is due and rise after their last note. A press
// that comes while the finger is still down lifts it first.
inline constexpr int kDemonstrationTouch = 1;
std::vector<ScriptedTouch> BuildDemonstrationScript(const SongChart& chart, int laneCount, float travelTime);

class TouchFeeder : public TouchSource {
 public:
  void SetScript(std::vector<ScriptedTouch> script);
  // As a play stage's touch source: its touches go to `screen`.
  void FeedInto(TouchScreen* screen) { screen_ = screen; }
  void FeedTo(int32_t upTo) override {
    if (screen_) FeedTo(upTo, *screen_);
  }
  // Hands every entry due at `judgeClock` to the touch screen, in order,
  // each with its own moment, so an entry fed a frame late is still judged
  // when it was due. While the clock runs (`running`) each carries its
  // moment on the judge clock (TouchScreen::HandleTouchAtMoment), and the
  // clock is taken to run on since `clockAtMs` (the game's clock when it
  // stood at `judgeClock`): every entry due by now goes too, however long
  // ago that was, before the next frame moves the clock past it, so no
  // frame and no stall is too long for them. Otherwise each is stamped with
  // the game's time of its moment.
  void Feed(int32_t judgeClock, uint32_t clockAtMs, TouchScreen& screen, bool running = false);
  // While the clock runs: every entry due up to judge clock `upTo`, in
  // order, each carrying its moment (TouchScreen::HandleTouchAtMoment).
  void FeedTo(int32_t upTo, TouchScreen& screen);
  bool Done() const { return next_ >= script_.size(); }
  size_t Remaining() const { return script_.size() - next_; }
  // The entry fed last and the one to come (null when there is none), and
  // when the last press was due: what a picture of the finger follows.
  const ScriptedTouch* LastFed() const { return next_ > 0 ? &script_[next_ - 1] : nullptr; }
  const ScriptedTouch* Next() const { return next_ < script_.size() ? &script_[next_] : nullptr; }
  int32_t LastPressAt() const { return lastPressAt_; }

 private:
  // The next touch due by `upTo`, taken from the script; null when none is.
  const ScriptedTouch* Take(int32_t upTo);

  std::vector<ScriptedTouch> script_;
  size_t next_ = 0;
  int32_t lastPressAt_ = 0;
  TouchScreen* screen_ = nullptr;
};

}  // namespace GamePlay
