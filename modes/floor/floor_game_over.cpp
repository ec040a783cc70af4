/*
 * Runs the stage shown after a lost play. Enter creates the window or reuses the last one, swaps
 * the music for the game-over sound, reports the loss and starts the fade. Update passes the
 * fade's progress to the window, and Leave hides the window but keeps it for the next visit. All
 * of them work on the same fade, whose bar goes on Leave or when a reconnect box opens.
 */
#include "modes/floor/floor_game_over.h"

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "data/table_helper.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "modes/floor/floor_game_over_ui.h"
#include "modes/floor/floor_start.h"
#include "net/message_manager.h"

namespace GamePlay {

namespace {
constexpr int kGameOverSound = 1;
constexpr int kLostResult = 1;
}  // namespace

bool FloorResultTarget(int playMode, int32_t& floorValue, int32_t& modeByte) {
  switch (playMode) {
    case kPlayGuildSong:
      floorValue = 0;
      modeByte = kPlayGuildSong;
      return true;
    case kPlayFriendsFloor:
      floorValue = MapProgress::GetInstance()->GetSelectedStep();
      modeByte = kPlayFriendsFloor;
      return true;
    case kPlayFloor: {
      const FloorStart* floor = FloorStart::Current();
      // Only a replay names its floor: with floorNumber 12 the value is 12. Without replay, or
      // with no floor stage, it is 0.
      floorValue = floor && floor->replay ? floor->floorNumber : 0;
      modeByte = 0;
      return true;
    }
    default:
      return false;
  }
}

FloorGameOver::FloorGameOver(Game* game) : IStage(game) {}

void FloorGameOver::Enter() {
  if (window_ == nullptr) window_ = FloorGameOverUI::Create();
  window = window_;
  if (window_) {
    window_->LoadSpriteSets();
    if (!window_->Visible) window_->SetVisible(true);
  }
  SoundManager::GetInstance()->StopBackgroundMusic();
  SoundManager::GetInstance()->PlaySound(kGameOverSound);
  if (window_) window_->Init();
  // A game over reaches this stage only in the floor modes; the lost play
  // still counts on the server.
  int32_t floorValue = 0, modeByte = 0;
  if (FloorResultTarget(game->playMode, floorValue, modeByte))
    MessageManager::GetInstance()->SendFloorResult(kLostResult, PlayResult::GetInstance()->hp, floorValue, modeByte);
  StartGameOverFade(fade, kBarUid);
  CurrentMatchView().ClearRoomId();
}

void FloorGameOver::Update(int elapsedMs) {
  PlayResult* result = PlayResult::GetInstance();
  // The accuracy is only drawn once the fade begins.
  if (fade.elapsed + elapsedMs >= GameOverFade::kStartMs) result->ComputeRank();
  // ComputeRank must run before this line reads the accuracy, so the check above already counts
  // this frame's time.
  if (AdvanceGameOverFade(fade, elapsedMs, result->accuracy) && window_) window_->ShowProgress(fade.progress);
}

void FloorGameOver::Leave() {
  if (window_ && window_->Visible) window_->SetVisible(false);
  if (window_) window_->ReleaseSpriteSets();
  ReleaseGameOverBar(fade);
}

void FloorGameOver::OnReconnectPopup(int state) {
  // Leave releases the same bar again later, so the release has to bear a second call.
  if (state == 0) ReleaseGameOverBar(fade);
}

}  // namespace GamePlay
