/*
 * Reports a failed PaPa play, then drives the fade of its result window. Enter captures the match
 * state and the play's accuracy, Update advances the shared fade and hands its progress to the
 * window, and Leave hides the window and releases the bar. The window is created only when there
 * is none yet, so a later visit can reuse it.
 */
#include "modes/papa/papa_game_over_stage.h"

#include <algorithm>
#include <cmath>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "modes/papa/papa_game_over_ui.h"
#include "net/message_manager.h"
#include "net/request_sources.h"
#include "platform/log.h"

namespace GamePlay {

PaPaGameOverStage::PaPaGameOverStage(Game* game) : IStage(game) {}

PaPaGameOverImpl* PaPaGameOverStage::GetWindow() const { return static_cast<PaPaGameOverImpl*>(window); }

void PaPaGameOverStage::Enter() {
  if (window == nullptr) window = PaPaGameOverUI::Create();
  PaPaGameOverImpl* w = GetWindow();
  // Worked out before the room is cleared below: this visit's buttons
  // still follow the match.
  const LongId room = GetRequestSources().MatchRoomId();
  const bool inMatch = room.word1 != 0 && room.word2 != 0;
  if (w) w->Show(inMatch);
  SoundManager* sounds = SoundManager::GetInstance();
  sounds->StopBackgroundMusic();
  sounds->PlaySound(kGameOverSound);
  const PlayIntent& song = StartedPlay();
  MessageManager::GetInstance()->SendPaPaResult(song.songId, song.difficulty, kFailedPlay);
  const float reached = PaPaPlayState::GetInstance()->accuracy;
  if (!std::isfinite(reached) || reached < 0.0f || reached > 1.0f)
    LB_LOG("PaPaGameOverStage::Enter...accuracy %f out of 0..1; clamped", static_cast<double>(reached));
  // NaN and infinities become 0, since clamp alone would let NaN through; 1.3 becomes 1 and -0.2
  // becomes 0.
  accuracy = std::isfinite(reached) ? std::clamp(reached, 0.0f, 1.0f) : 0.0f;
  if (w) {
    // Refresh passes the window's accuracy to PrepareFade, so it has to be written first.
    w->accuracy = accuracy;
    w->Refresh();
  }
  StartGameOverFade(fade, kBarUid);
  CurrentMatchView().ClearRoomId();
}

void PaPaGameOverStage::Update(int elapsedMs) {
  if (!AdvanceGameOverFade(fade, elapsedMs, accuracy)) return;
  if (PaPaGameOverImpl* w = GetWindow()) w->SetRevealProgress(fade.progress);
}

void PaPaGameOverStage::Leave() {
  if (PaPaGameOverImpl* w = GetWindow()) w->Hide();
  ReleaseGameOverBar(fade);
}

void PaPaGameOverStage::OnReconnectPopup(int flag) {
  // Leave releases the same fade again later, so the release has to tolerate a second call.
  if (flag == 0) ReleaseGameOverBar(fade);
}

}  // namespace GamePlay
