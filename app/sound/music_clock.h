// A play clock held to the music that is heard.
//
// A play stage moves its clock by the frame's time. The song, though, runs
// on the sound device's own clock: a device that starts late, a mixer
// starved on a loaded machine, an underrun or a reset would leave the
// notes and the music apart by more and more. So each frame the clock's
// step is the frame's time bent toward where the music is heard: by a
// smoothed estimate of the gap (the device reports its position in steps
// of a mixing period, some 20 ms), at most kMaxSlewMs a frame, and never
// below zero, so the clock never jumps and never runs back. The gap the
// stage designed (its clock at the music's start) stays as it is; what is
// taken out is drift.
//
// A gap too large to be drift (the music ran dry, the device lost or
// skipped time, the game stood still) is taken at once instead: once two
// frames in a row (or one frame of kStallMs or more) find it beyond
// kRejoinMs, the step is the frame's time
// plus the whole gap, and never below zero: after a stall the clock waits
// for the music (until it has caught up whole) rather than running ahead
// of what is heard, and is back on it within a frame or two of the music
// being where the clock was.
//
// Without a position (no device that reports one, the music not playing)
// the frame's time is the step. A position that stands still while time
// passes (a device starting late, a stalled mixer) is not followed until it
// moves again; then the clock waits for it, slewed. A device whose position
// never moves is left alone, logged once.
#pragma once

#include <cstdint>
#include <optional>

class MusicClock {
 public:
  // The most a frame's step differs from the frame's time.
  static constexpr double kMaxSlewMs = 3.0;
  // A gap beyond this is taken at once, not slewed.
  static constexpr double kRejoinMs = 40.0;
  // A position unchanged for this much frame time has stalled.
  static constexpr int32_t kStallMs = 100;
  // A position that has not moved for this long since the music started
  // is taken as a device that reports none.
  static constexpr int32_t kSilentDeviceMs = 1000;

  // Following starts: `clockAtMusicStart` is the clock's value when the
  // music is at its start.
  void Begin(int32_t clockAtMusicStart);
  // The clock was moved by `ms` on purpose (a new judgement offset): the
  // music's place on it moves alike.
  void Shift(int32_t ms) { origin_ += ms; }
  // How far the clock moves this frame: `frameMs` of frame time, the clock
  // where the last frame left it, and the music's heard position (ms of the
  // track) when the device reports one.
  int32_t Step(int32_t clock, int32_t frameMs, std::optional<double> heardMs);

  // How far the clock may stand `sinceMs` after `clock` was stepped, with
  // the music heard now at `heardMs`: the time since, but never past the
  // music once the clock follows it, and never back. What acts between
  // frames on the song's time (the development autoplay) goes no further:
  // the clock waits for a music that fell behind.
  int32_t Reach(int32_t clock, int32_t sinceMs, std::optional<double> heardMs) const;

  // The clock's value when the music is at its start: the gap between the
  // clock and the music as the play was designed.
  int32_t Origin() const { return static_cast<int32_t>(origin_); }

 private:
  // `ms` and the fraction carried from before, in whole ms (never below
  // zero); the rest is carried on.
  int32_t Whole(double ms);

  double origin_ = 0;
  double estimate_ = 0;  // smoothed (music's place on the clock) - clock
  bool haveEstimate_ = false;
  double carry_ = 0;  // the fraction of a ms not yet stepped
  std::optional<double> lastHeard_;
  int32_t stillMs_ = 0;
  bool everMoved_ = false;
  int32_t sinceBeginMs_ = 0;
  int farFrames_ = 0;  // frames in a row whose gap was beyond kRejoinMs
  bool waiting_ = false;  // ahead of the music, the clock waits for it
  bool silentLogged_ = false;
};
