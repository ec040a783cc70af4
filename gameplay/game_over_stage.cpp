#include "gameplay/game_over_stage.h"

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "engine/sprite_resource_list.h"
#include "gameplay/game_board.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/screens/game_over_ui.h"
#include "net/message_manager.h"

namespace GamePlay {

namespace {
constexpr int kGameOverSound = 1;
}

GameOverStage::GameOverStage(Game* game) : IStage(game) {}

GameOverUIImpl* GameOverStage::GetWindow() const { return static_cast<GameOverUIImpl*>(window); }

void GameOverStage::Enter() {
  if (window == nullptr) window = GameOverUI::Create();
  GameOverUIImpl* screen = GetWindow();
  const VersusMatchView& match = CurrentMatchView();
  if (screen) {
    screen->LoadSpriteSets();
    screen->SetPvpMode(match.IsRoomFlagSet() && match.GetRoomId() != 0);
    screen->SetVisible(true);
  }
  SoundManager::GetInstance()->StopBackgroundMusic();
  SoundManager::GetInstance()->PlaySound(kGameOverSound);
  elapsed = 0;
  fade = 0;
  if (screen) screen->PrepareResult();
  // The failed result has no answer to wait for.
  if (game->playMode == kPlayNormal) MessageManager::GetInstance()->SendResult(1);
  SpriteResourceList::GetInstance()->LoadTextures(kBarUid);
  ReleaseBar();
  accuracyBar = GameBoard::Create(kBarUid, kBarFrame);
  accuracyBar->overlay = 1;
  accuracyBar->SetVisible(0);
  accuracyBar->scaleX = kBarScale;
  accuracyBar->SetPosition(kBarX, kBarY);
  match.ClearRoomId();
}

void GameOverStage::Update(int elapsedMs) {
  elapsed += elapsedMs;
  GameOverUIImpl* screen = GetWindow();
  if (elapsed < kFadeStartMs) return;
  // A frame that jumps past the fade shows the bar at its accuracy too:
  // otherwise it would stay hidden for the visit.
  const bool fading = elapsed < kFadeEndMs;
  const float t = fading ? static_cast<float>(elapsed - (kFadeStartMs - 1)) / 1000.0f : 1.0f;
  fade = t;
  if (screen) screen->FadeInResult(t);
  if (!accuracyBar) return;
  PlayResult* result = PlayResult::GetInstance();
  result->ComputeRank();
  accuracyBar->SetVisible(1);
  accuracyBar->scaleX = result->accuracy * kBarScale;
  accuracyBar->SetAlpha(fading ? static_cast<int>(t * 255.0f) : 255);
}

void GameOverStage::Leave() {
  if (window && window->Visible) window->SetVisible(false);
  if (window) window->ReleaseSpriteSets();
  ReleaseBar();
}

void GameOverStage::OnReconnectPopup(int state) {
  if (state == 0) ReleaseBar();
}

void GameOverStage::ReleaseBar() {
  if (accuracyBar) GameBoard::Release(accuracyBar);
  accuracyBar = nullptr;
}

}  // namespace GamePlay
