// The fade shared by the game-over screens: 1,540 ms of waiting, then
// 1,000 ms in which the result and an accuracy bar on the display list
// fade in. One state per visit; the stage owns it and hands the progress
// to its window.
#pragma once

#include <cstdint>

namespace GamePlay {

class GameBoard;

struct GameOverFade {
  static constexpr int32_t kStartMs = 1541;  // first frame of the fade
  static constexpr int32_t kEndMs = 2540;    // from here everything is shown
  static constexpr int32_t kBarFrame = 7;
  static constexpr float kBarScale = 779.0f;  // a full bar, in design pixels
  static constexpr float kBarX = 91, kBarY = 391;

  int32_t elapsed = 0;
  // What the window was last given: 0 before the fade, 1 once complete.
  float progress = 0;
  // Null until Start, and after the reconnect box took it.
  GameBoard* bar = nullptr;
};

// A new visit: the clock at 0 and a hidden full-width bar of `barUid`.
void StartGameOverFade(GameOverFade& fade, int32_t barUid);
// Adds a frame. True when the window must show the content at
// `fade.progress`; the bar, while there is one, follows with the accuracy
// (clamped to 0..1) as its width.
bool AdvanceGameOverFade(GameOverFade& fade, int elapsedMs, float accuracy);
// Takes the bar off the display list for the rest of the visit.
void ReleaseGameOverBar(GameOverFade& fade);

}  // namespace GamePlay
