#include "modes/floor/floor_game_over.h"

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "data/table_helper.h"
#include "engine/sprite_resource_list.h"
#include "gameplay/game_board.h"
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
  SpriteResourceList::GetInstance()->LoadTextures(kBarUid);
  SoundManager::GetInstance()->StopBackgroundMusic();
  SoundManager::GetInstance()->PlaySound(kGameOverSound);
  elapsed = 0;
  if (window_) window_->Init();
  // A game over reaches this stage only in the floor modes; the lost play
  // still counts on the server.
  int32_t floorValue = 0, modeByte = 0;
  if (FloorResultTarget(game->playMode, floorValue, modeByte))
    MessageManager::GetInstance()->SendFloorResult(kLostResult, PlayResult::GetInstance()->hp, floorValue, modeByte);
  ReleaseBar();
  accuracyBar = GameBoard::Create(kBarUid, kBarFrame);
  accuracyBar->overlay = 1;
  accuracyBar->SetVisible(0);
  accuracyBar->scaleX = kBarScale;
  accuracyBar->SetPosition(kBarX, kBarY);
  CurrentMatchView().ClearRoomId();
}

void FloorGameOver::Update(int elapsedMs) {
  elapsed += elapsedMs;
  if (elapsed < kFadeStartMs) return;
  // A frame that jumps past the fade shows the bar at its accuracy as
  // well: otherwise it would stay hidden for the visit.
  const bool fading = elapsed <= kFadeEndMs;
  const float t = fading ? static_cast<float>(elapsed - (kFadeStartMs - 1)) / 1000.0f : 1.0f;
  if (window_) window_->ShowProgress(t);
  if (!accuracyBar) return;
  PlayResult* result = PlayResult::GetInstance();
  result->ComputeRank();
  accuracyBar->SetVisible(1);
  accuracyBar->scaleX = result->accuracy * kBarScale;
  accuracyBar->SetAlpha(fading ? static_cast<int>(t * 255.0f) : 255);
}

void FloorGameOver::Leave() {
  if (window_ && window_->Visible) window_->SetVisible(false);
  if (window_) window_->ReleaseSpriteSets();
  ReleaseBar();
}

void FloorGameOver::OnReconnectPopup(int state) {
  if (state == 0) ReleaseBar();
}

void FloorGameOver::ReleaseBar() {
  if (accuracyBar) GameBoard::Release(accuracyBar);
  accuracyBar = nullptr;
}

}  // namespace GamePlay
