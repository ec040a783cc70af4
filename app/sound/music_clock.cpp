#include "app/sound/music_clock.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace {

// The gap estimate settles over about this much frame time: the device's
// position moves in mixing periods, and one period's step is not drift.
constexpr double kSmoothMs = 200.0;
// A gap is taken out over about this much frame time, within the slew.
constexpr double kCatchUpMs = 500.0;

}  // namespace

void MusicClock::Begin(int32_t clockAtMusicStart) {
  *this = MusicClock();
  origin_ = clockAtMusicStart;
}

int32_t MusicClock::Step(int32_t clock, int32_t frameMs, std::optional<double> heardMs) {
  const double frame = std::max(frameMs, 0);
  double correction = 0;
  if (heardMs) {
    sinceBeginMs_ += static_cast<int32_t>(frame);
    const bool moved = !lastHeard_ || std::fabs(*heardMs - *lastHeard_) >= 0.5;
    stillMs_ = moved ? 0 : stillMs_ + static_cast<int32_t>(frame);
    if (moved && lastHeard_) everMoved_ = true;
    lastHeard_ = heardMs;
    if (!everMoved_ && sinceBeginMs_ >= kSilentDeviceMs && !silentLogged_) {
      silentLogged_ = true;
      LB_LOG("MusicClock: the music's position has not moved in %d ms; the frames keep the play clock", sinceBeginMs_);
    }
    if (everMoved_ && stillMs_ < kStallMs) {
      // Where the clock would be after a plain step, against where the
      // music heard then puts it.
      const double gap = origin_ + *heardMs - (clock + frame + carry_);
      farFrames_ = std::fabs(gap) > kRejoinMs ? farFrames_ + 1 : 0;
      // One read could be a glitch; two frames in a row, or one long frame
      // (a stall, a dry source), are not.
      if (farFrames_ >= 2 || (farFrames_ >= 1 && frame >= kStallMs) || waiting_) {
        // Not drift: the whole gap now, and the estimate starts afresh. A
        // clock ahead of the music waits until it has caught up whole.
        haveEstimate_ = false;
        waiting_ = frame + gap + carry_ < 0;
        return Whole(frame + gap);
      }
      if (!haveEstimate_) {
        estimate_ = gap;
        haveEstimate_ = true;
      } else {
        estimate_ += (gap - estimate_) * std::min(1.0, frame / kSmoothMs);
      }
      correction = std::clamp(estimate_ * std::min(1.0, frame / kCatchUpMs), -kMaxSlewMs, kMaxSlewMs);
      // What is stepped now is no longer part of the gap.
      estimate_ -= correction;
    }
  }
  return Whole(frame + correction);
}

int32_t MusicClock::Reach(int32_t clock, int32_t sinceMs, std::optional<double> heardMs) const {
  const int32_t byFrames = clock + std::max(sinceMs, 0);
  if (!heardMs || !everMoved_) return byFrames;
  const int32_t byMusic = static_cast<int32_t>(std::floor(origin_ + *heardMs));
  return std::clamp(byMusic, clock, byFrames);
}

int32_t MusicClock::Whole(double ms) {
  const double want = ms + carry_;
  if (want <= 0) {
    carry_ = 0;
    return 0;
  }
  const double whole = std::floor(want);
  carry_ = want - whole;
  return static_cast<int32_t>(whole);
}
