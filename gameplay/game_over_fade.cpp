/*
 * Runs a timed fade on a state the caller owns: starting resets the clock and creates a hidden
 * bar, each advance adds the frame's time and derives the progress, and releasing drops the bar.
 * Progress goes on without a bar.
 */
#include "gameplay/game_over_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/sprite_resource_list.h"
#include "gameplay/game_board.h"

namespace GamePlay {

void StartGameOverFade(GameOverFade& fade, int32_t barUid) {
  // Drops a bar left from an earlier visit before its pointer is overwritten below.
  ReleaseGameOverBar(fade);
  fade.elapsed = 0;
  fade.progress = 0;
  SpriteResourceList::GetInstance()->LoadTextures(barUid);
  GameBoard* bar = GameBoard::Create(barUid, GameOverFade::kBarFrame);
  bar->overlay = 1;
  bar->SetVisible(0);
  bar->scaleX = GameOverFade::kBarScale;
  bar->SetPosition(GameOverFade::kBarX, GameOverFade::kBarY);
  fade.bar = bar;
}

bool AdvanceGameOverFade(GameOverFade& fade, int elapsedMs, float accuracy) {
  fade.elapsed += elapsedMs;
  if (fade.elapsed < GameOverFade::kStartMs) return false;
  const bool fading = fade.elapsed < GameOverFade::kEndMs;
  // At 1541 ms this gives 0.001 and at 2539 ms 0.999; from 2540 ms it is exactly 1.
  fade.progress = fading ? static_cast<float>(fade.elapsed - (GameOverFade::kStartMs - 1)) / 1000.0f : 1.0f;
  if (fade.bar == nullptr) return true;
  // A frame that jumps past the fade sets the width too: else the bar
  // would stay full whatever the play reached.
  const float width = std::isfinite(accuracy) ? std::clamp(accuracy, 0.0f, 1.0f) : 0.0f;
  fade.bar->SetVisible(1);
  fade.bar->scaleX = width * GameOverFade::kBarScale;
  fade.bar->SetAlpha(fading ? static_cast<int>(fade.progress * 255.0f) : 255);
  return true;
}

void ReleaseGameOverBar(GameOverFade& fade) {
  if (fade.bar) GameBoard::Release(fade.bar);
  // Clearing the pointer makes a second release harmless.
  fade.bar = nullptr;
}

}  // namespace GamePlay
