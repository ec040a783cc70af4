#include "gameplay/game_over_stage.h"

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_start.h"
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
  const bool inMatch = match.IsMatchRunning();
  if (screen) {
    screen->LoadSpriteSets();
    screen->SetPvpMode(inMatch);
    screen->SetVisible(true);
  }
  SoundManager::GetInstance()->StopBackgroundMusic();
  SoundManager::GetInstance()->PlaySound(kGameOverSound);
  if (screen) screen->PrepareResult();
  if (game->playMode == kPlayNormal) {
    MessageManager* server = MessageManager::GetInstance();
    // A match records what was played up to the game over: the notes not
    // reported yet go ahead of the failed result (all of them again when a
    // report's answer was late).
    if (inMatch) {
      const auto* play = dynamic_cast<const GameStage*>(game->FindStage(StageId::kGame));
      const int first = play != nullptr && !play->reportTimedOut ? play->reportedCount : 0;
      server->SendReports(StartedPlay(), first, static_cast<int>(PlayResult::GetInstance()->judgements.size()));
    }
    // The failed result has no answer to wait for.
    server->SendResult(StartedPlay(), 1);
  }
  StartGameOverFade(fade, kBarUid);
  match.ClearRoomId();
}

void GameOverStage::Update(int elapsedMs) {
  PlayResult* result = PlayResult::GetInstance();
  if (fade.elapsed + elapsedMs >= GameOverFade::kStartMs) result->ComputeRank();
  if (!AdvanceGameOverFade(fade, elapsedMs, result->accuracy)) return;
  if (GameOverUIImpl* screen = GetWindow()) screen->FadeInResult(fade.progress);
}

void GameOverStage::Leave() {
  if (window && window->Visible) window->SetVisible(false);
  if (window) window->ReleaseSpriteSets();
  ReleaseGameOverBar(fade);
}

void GameOverStage::OnReconnectPopup(int state) {
  if (state == 0) ReleaseGameOverBar(fade);
}

}  // namespace GamePlay
