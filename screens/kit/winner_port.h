// What the screens ask of the winner screens: the notice of a first place
// taken and the winner reward's description. The social feature answers
// (social/social_ports.h); bootstrap plugs it in. Every default logs once
// that it is not wired and shows nothing, so a screen runs without it and
// a test installs a double (tests/fakes/).
#pragma once

#include <cstdint>

namespace GamePlay {

class WinnerPort {
 public:
  virtual ~WinnerPort() = default;

  // The winner notice (stage 41, current already) for a play of `score`,
  // going on to `returnStage`.
  virtual void ShowWinnerNotice(int32_t score, int32_t returnStage);
  // The winner reward's description, when a reward is pending.
  virtual void ShowWinnerRewardDesc();
};

// Not owned; null restores the defaults.
void SetWinnerPort(WinnerPort* port);
WinnerPort& Winners();

}  // namespace GamePlay
