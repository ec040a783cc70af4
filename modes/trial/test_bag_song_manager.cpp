#include "modes/trial/test_bag_song_manager.h"

#include "app/game.h"
#include "core/stage_id.h"
#include "gameplay/play/play_context.h"

namespace GamePlay {

TestBagSongManager* TestBagSongManager::GetInstance() {
  static TestBagSongManager* instance = new TestBagSongManager();
  return instance;
}

void TestBagSongManager::Init() {
  started = false;
  playedMs = 0;
  haveLastFrame_ = false;
}

void TestBagSongManager::StartTrial() {
  started = true;
  playedMs = 0;
  haveLastFrame_ = false;
}

void TestBagSongManager::Update(float nowMs) {
  const uint32_t now = nowMs <= 0 ? 0u : static_cast<uint32_t>(nowMs);
  Game* game = Game::GetInstance();
  // A trial play that ends before its time (the song finished, the player
  // left it) stops the count, so that it cannot end a later screen.
  if (started && game != nullptr &&
      (game->playMode != kPlayTrial || game->GetCurrentStageId() != StageId::kGame)) {
    started = false;
    playedMs = 0;
  }
  if (!started || game == nullptr || game->playMode != kPlayTrial) {
    haveLastFrame_ = false;
    return;
  }
  // The clock wraps; the difference of two readings does not.
  if (haveLastFrame_) playedMs += now - lastFrameMs_;
  lastFrameMs_ = now;
  haveLastFrame_ = true;
  if (playedMs <= kTrialMs) return;
  started = false;
  playedMs = 0;
  haveLastFrame_ = false;
  game->ChangeStage(StageId::kTestGameOver);
}

}  // namespace GamePlay
