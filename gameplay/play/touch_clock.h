// The judging clock of both play stages (the key lanes and PaPa): the one
// rule for when a note and a finger are judged.
//
// A touch is heard only after it happened: the window's events come in
// before the next frame, a script's keys after the frame they fall in. So
// judging runs on only up to the moment up to which every touch is heard
// (the horizon): each running frame first judges up to the clock the last
// frame reached, then moves the clock, which is what the frame draws.
// Whatever falls due while judging runs on (the ticks a held finger earns,
// the notes given up as missed, the notes coming in and going) is thus
// decided only once every touch before it is known. A touch heard between
// two frames is applied at its own moment. A press is kept with its moment
// and takes the note it came for in the next judging pass, whatever else
// was heard with it. A move or a lift first runs judging on to just before
// its moment, so the notes, the other fingers and the misses stand as they
// did then, and what falls due at its moment is judged with it: a lift
// inside a long frame ends its hold there, a move inside it plays the
// slide it held.
//
// Judging goes in steps no longer than a short frame (kJudgeStepMs), each
// judging what falls due in it, so a frame of any length, a stall
// included, is judged as the short frames it stands for: every note once,
// in order.
//
// A player of the game's own (a TouchSource: the development autoplays) is
// asked, before a frame judges, for its touches up to the clock that frame
// reaches, each carrying its moment (TouchScreen::HandleTouchAtMoment); its
// touches up to there are all heard then, and the frame judges up to it.
//
// The moment of a touch:
// - one the window stamped (its event time): the clock of the last frame
//   moved on by the time since that frame, so a touch made during a stall
//   is judged where it happened, never at the thaw;
// - one that carries its moment: that moment;
// - one without a stamp, or while the clock stands: the frame's clock;
// - a stamp more than kTouchStampLimitMs before the clock began to run (a
//   minute-old event, another clock), or one the touch screen refused (in
//   the future, behind the finger's last input): the frame's clock, logged;
// - judging does not go back: a touch heard after judging passed its
//   moment (one that waited in a queue) finds the notes and the other
//   fingers as judging left them, and is itself judged at its moment,
//   logged.
// A moment before the play began, or after the play's end, is no touch of
// the play: a press there is left alone, logged; the move or lift of a
// finger the play holds is judged at the play's end.
#pragma once

#include <cstdint>

namespace GamePlay {

// How far before the clock began to run a touch's stamp may lie; a stamp
// older than that is not this play's.
inline constexpr int32_t kTouchStampLimitMs = 1000;

// The longest step judging takes: a short frame's.
inline constexpr int32_t kJudgeStepMs = 20;

// A player of the game's own, which acts on the song's time rather than
// the frames' (the development autoplays of both modes).
class TouchSource {
 public:
  // Every touch due up to play clock `upTo`, in time order, each carrying
  // its moment.
  virtual void FeedTo(int32_t upTo) = 0;

 protected:
  ~TouchSource() = default;
};

class JudgingClock {
 public:
  // What a play stage judges as judging runs on.
  class Steps {
   public:
    // Where judging stands: what falls due up to here is judged.
    virtual int32_t JudgedTo() const = 0;
    // Judging moves on to `moment` (at most kJudgeStepMs on; the same
    // moment again for one more pass) and judges what falls due there.
    virtual void JudgeStep(int32_t moment) = 0;

   protected:
    ~Steps() = default;
  };

  // The moment of a touch, and whether it is the play's at all.
  struct Moment {
    int32_t at = 0;
    bool ofThePlay = false;
  };

  // `who` names the stage in the log.
  JudgingClock(Steps& steps, const char* who) : steps_(steps), who_(who) {}
  JudgingClock(const JudgingClock&) = delete;
  JudgingClock& operator=(const JudgingClock&) = delete;

  // A play begins, its clock standing at `clock`; it ends at `end`. The
  // stage's judging stands at `clock` too.
  void Begin(int32_t clock, int32_t end);
  // No play: nothing is judged, no touch is the play's.
  void Stop();
  bool InPlay() const { return inPlay_; }
  // A new judgement offset moves the clock by `by` (the stage moves its
  // own judging clock alike).
  void Shift(int32_t by);
  // Asked before each running frame judges, until set again (null: none).
  void SetTouchSource(TouchSource* source) { source_ = source; }

  // At the start of every frame: the clock stands until RunFrame moves it,
  // and a frame that never does ends the clock's run.
  void Stand();
  // A running frame measured at game time `frameAt`, whose clock moves by
  // `step`: judging runs on to the horizon (the clock the last frame
  // reached, or with a touch source the clock this frame reaches, once the
  // source fed its touches to there), one pass at least; then the clock
  // moves, never behind judging.
  void RunFrame(int32_t step, uint32_t frameAt);

  // The moment of the input the touch screen hands out now (a press's).
  Moment TouchMoment();
  // The same, judging run on to just before it first (a move's, a lift's).
  Moment JudgeToTouch();
  // The same for a stamp in hand (a key's, before its input is made).
  Moment JudgeToStamp(uint32_t stamp);
  // Judging runs on to `moment` in steps of at most kJudgeStepMs (nothing
  // when it is there already, or outside a play); with `once`, one pass at
  // least. Not again while it runs.
  void JudgeUpTo(int32_t moment, bool once = false);

  // The clock the last frame reached, which is drawn; when (the game's
  // clock) it moved there; since when it has run without a stop; whether
  // it runs.
  int32_t Frame() const { return frame_; }
  uint32_t MovedAt() const { return movedAt_; }
  uint32_t RunsSince() const { return runsSince_; }
  bool Running() const { return running_; }
  int32_t End() const { return end_; }

  // The moment a stamp stands for, from the frame's clock `frame` that
  // moved at `movedAt` and has run since `runsSince`: the frame's clock
  // for a stamp older than kTouchStampLimitMs before the run (logged).
  static int32_t MomentOfStamp(int32_t frame, uint32_t movedAt, uint32_t runsSince, uint32_t stamp, const char* who);

 private:
  // The moment `raw` held to the play; with `judge`, judging run on to
  // just before it.
  Moment Settle(int32_t raw, bool judge);
  // The raw moment of the input being handled.
  int32_t InputMoment() const;

  Steps& steps_;
  const char* who_;
  TouchSource* source_ = nullptr;
  int32_t frame_ = 0;
  int32_t begin_ = 0;
  int32_t end_ = 0;
  uint32_t movedAt_ = 0;
  uint32_t runsSince_ = 0;
  bool running_ = false;
  bool ranOn_ = false;
  bool inPlay_ = false;
  bool judging_ = false;
};

}  // namespace GamePlay
