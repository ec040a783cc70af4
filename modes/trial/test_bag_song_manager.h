// Trying a song pack: a song of the pack plays in the trial mode, and after
// its trial time the trial ends on the trial game over, which offers the
// pack in the shop. This is the trial's clock; which pack is tried, and
// whether the shop opens on it again, is the shop's (shop/tried_song_pack.h).
#pragma once

#include <cstdint>

#include "screens/kit/trial_port.h"

namespace GamePlay {

class TestBagSongManager : public TrialPort {
 public:
  static constexpr uint32_t kTrialMs = 30000;

  static TestBagSongManager* GetInstance();
  void Init();
  // A trial play begins: its time counts from the next frame.
  void StartTrial() override;
  // Every frame, with the clock's current time in ms: while a trial play
  // runs, its time grows by the frame's; past the trial time the trial
  // ends once, on the trial game over. Leaving the play, or another play
  // mode, ends the count.
  void Update(float nowMs);

  bool started = false;
  uint32_t playedMs = 0;

 private:
  TestBagSongManager() = default;
  bool haveLastFrame_ = false;
  uint32_t lastFrameMs_ = 0;
};

}  // namespace GamePlay
