// [SECTION] Entering and leaving
// [SECTION] Per frame: the one follow-up
// [SECTION] Answers and events
#include "modes/papa/papa_summarize_stage.h"

#include <algorithm>
#include <iterator>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/skill_effect_state.h"
#include "modes/papa/papa_summarize_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_349_390.h"
#include "platform/log.h"
#include "screens/kit/rank_port.h"
#include "screens/kit/share_port.h"
#include "screens/kit/winner_port.h"

namespace GamePlay {

// Subscribed from construction, not from entry, so rank and level-up answers that arrive while the
// play stage is still current are kept for the result screen.
PaPaSummarizeStage::PaPaSummarizeStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kSubMessage);
  WantMessage(MsgId::kPlayResponse);
  ListenToEvents();
}

PaPaSummarizeStage::~PaPaSummarizeStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
}

PaPaSummarizeStage* PaPaSummarizeStage::Current() {
  Game* game = Game::GetInstance();
  if (game == nullptr || game->GetCurrentStageId() != kStageId) return nullptr;
  return dynamic_cast<PaPaSummarizeStage*>(game->currentStage);
}

PaPaSummarizeUIImpl* PaPaSummarizeStage::GetWindow() const { return dynamic_cast<PaPaSummarizeUIImpl*>(window); }

// [SECTION] Entering and leaving

void PaPaSummarizeStage::Enter() {
  if (window == nullptr) window = PaPaSummarizeUI::Create();
  PaPaSummarizeUIImpl* w = GetWindow();
  if (w) {
    // Leave releases the sprite sets but keeps the window, so they are loaded again on each entry.
    w->LoadSpriteSets();
    if (!w->Visible) w->SetVisible(true);
  }
  const bool inMatch = CurrentMatchView().HoldsMatchedRoom();
  if (w) {
    // Init stores the match flag that ShowButtons reads, and HideAll blanks the buttons and labels
    // that the calls after it bring back, so this order has to stay.
    w->Init(inMatch, SkillEffectState::GetInstance()->IsPvpRoomSkillBlocked());
    w->HideAll();
    w->ShowButtons();
    w->ShowDifficulty();
    w->ShowSongInfo();
  }

  const PaPaResultResponse& record = MessageManager::GetInstance()->GetPaPaRecord();
  const int previous = game->GetPreviousStageId();
  // An answer in error, or refused as one that cannot be true, holds no
  // figures of the play: the screen keeps to its buttons.
  if (record.result != 0) {
    score = 0;
    stars = 0;
    newBest = false;
    // The scroller is not started on this path, so the flag stays false and Update returns before
    // the stars and any follow-up.
    scrollFinished = false;
    if (w) {
      w->HideResultValues();
      w->HideRank();
    }
    HideLoading();
    LB_LOG("PaPaSummarizeStage::Enter without a result (%d) from=%d", int{record.result}, previous);
    return;
  }
  score = static_cast<int32_t>(record.value1);
  const int32_t previousBest = static_cast<int32_t>(record.bestValue);
  // A negative score is shown, and beats a best, as 0.
  const int32_t s = std::max(score, 0);
  // An equal score is no new best. With a previous best of 700, a score of 900 sets the flag and
  // 700 does not; with a previous best of 0, a score of -50 counts as 0 and does not either.
  newBest = s > previousBest;
  if (w) w->ShowNewBest(newBest);
  if (newBest && previous == StageId::kPaPaGame) SoundManager::GetInstance()->PlaySound(kNewBestSound);

  ScrollScoreManager* scroller = ScrollScoreManager::GetInstance();
  scroller->Start(this, score, kScoreX, kScoreY, false);
  scrollFinished = false;
  // Needed before RefreshShareButton, which compares this member with the least stars for sharing.
  stars = record.flag1;

  const int32_t best = std::max(s, previousBest);
  if (w) {
    w->RefreshShareButton();
    w->SetShareGlow(false);
    if (w->IsShareButtonShown() && newBest) w->SetShareGlow(true);
    w->ShowResultValues();
    w->ShowBestScore(best);
  }
  HideLoading();

  if (game->previousStage != nullptr) {
    if (previous != StageId::kPaPaGame) {
      if (w) w->ShowStars(true, false);
      scroller->Start(this, score, kScoreX, kScoreY, true);
      if (w) {
        w->ShowResultValues();
        w->ShowBestScore(best);
      }
    }
    if (w) {
      if (rankKept) w->ShowRank(rankRecord);
      else w->HideRank();
    }
  }

  if (w) {
    w->SetShareGlow(false);
    if (newBest) {
      if (w->IsShareButtonShown()) {
        w->ShowNewBest(true);
        w->SetShareGlow(true);
      }
      w->ShowNewBest(true);
    }
  }
  LB_LOG("PaPaSummarizeStage::Enter score=%d best=%d stars=%d newBest=%d from=%d grades=%d,%d,%d,%d", score,
         previousBest, stars, newBest ? 1 : 0, previous, int{record.value9}, int{record.value10}, int{record.value11},
         int{record.value12});
}

void PaPaSummarizeStage::Leave() {
  // Marks the rank as dealt with and drops a waiting level-up, so neither fires on a later entry.
  // rankKept stays set, which lets a return to this screen show the same rank again.
  rankHandled = true;
  levelUpPending = false;
  ScrollScoreManager::GetInstance()->Clear();
  if (PaPaSummarizeUIImpl* w = GetWindow()) {
    if (w->Visible) w->SetVisible(false);
    w->ReleaseSpriteSets();
    w->ArmStars();
  }
}

void PaPaSummarizeStage::OnReconnectPopup(int flag) { ScrollScoreManager::GetInstance()->Setup(flag); }

// [SECTION] Per frame: the one follow-up

void PaPaSummarizeStage::Update(int elapsedMs) {
  // Runs first, so a roll that ends in this call is followed up in the same frame.
  ScrollScoreManager::GetInstance()->Update(elapsedMs);
  PaPaSummarizeUIImpl* w = GetWindow();
  if (w) w->Update(elapsedMs);
  if (!scrollFinished) return;
  const int previous = game->GetPreviousStageId();
  // Coming back from another screen, such as the rank list, must not start the follow-up again.
  if (previous != StageId::kPaPaGame && previous != StageId::kPvpState) return;
  // Called every frame from here on; the window ignores repeats until Leave arms it again.
  // StartFollowUp is polled the same way, so a rank or level-up answer that arrives after the
  // score stands is still acted on.
  if (w) w->StartStars();
  StartFollowUp();
}

// A level-up goes first; leaving for it drops the rank answer, so at most
// one follow-up comes of a play.
void PaPaSummarizeStage::StartFollowUp() {
  if (levelUpPending) {
    levelUpPending = false;
    // Read before ChangeStage, which may change the current id.
    const int from = game->GetCurrentStageId();
    game->ChangeStage(StageId::kLevelUp);
    CurrentResultLinks().ShowLevelUp(from, levelUpValues);
    return;
  }
  if (rankHandled) return;
  // Set before the kinds are looked at, so an answer with nothing to show is not examined again
  // each frame.
  rankHandled = true;
  if (!rankKept) return;
  const int32_t rank = static_cast<int32_t>(rankRecord.value1);
  if (rankRecord.kind == kRankUnchanged) return;
  // A rise to rank 1 has two outcomes: with an openId in the record the flagged rank change is
  // shown, without one the winner notice. A rise to rank 4, or a kind other than 0 and 1, falls
  // through to the plain rank change.
  if (rankRecord.kind == kRankRose && rank == 1) {
    const int from = game->GetCurrentStageId();
    // The first text is a fixed field: its first byte says whether it is
    // empty, and nothing past the record is read.
    if (rankRecord.openId[0] != '\0') {
      game->ChangeStage(StageId::kRankChange);
      Ranks().ShowPaPaFlaggedRankChange(rankRecord, from);
    } else {
      game->ChangeStage(StageId::kWinnerNotify);
      Winners().ShowWinnerNotice(score, from);
    }
    return;
  }
  // Setup(0) takes the score digits away, as it does for a reconnect box.
  ScrollScoreManager::GetInstance()->Setup(0);
  game->ChangeStage(StageId::kRankChange);
  Ranks().ShowPaPaRankChange(rankRecord, kStageId);
}

// [SECTION] Answers and events

void PaPaSummarizeStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (record->head.msgId == MsgId::kPlayResponse) {
    Shares().ResetShareState(kShareId);
    return;
  }
  if (record->head.msgId != MsgId::kSubMessage) return;
  const int current = game->GetCurrentStageId();
  switch (record->subId) {
    case SubId::kPaPaPlayerInfoNotify: {
      if (current != kStageId && current != StageId::kPaPaGame && current != StageId::kPvpState) return;
      const auto* rank = record->Body<PaPaPlayerInfoNotify>();
      if (rank == nullptr) return;
      // A full copy, because the answer has to last until the score stands, after this call has
      // returned.
      rankRecord = *rank;
      rankKept = true;
      if (PaPaSummarizeUIImpl* w = GetWindow()) w->ShowRank(rankRecord);
      HideLoading();
      rankHandled = false;
      break;
    }
    case SubId::kPaPaPlayResponse:
      Shares().ResetShareState(kShareId);
      break;
    case SubId::kLevelUpNotify: {
      // Unlike a rank answer, a level-up is not taken during kPvpState.
      if (current != kStageId && current != StageId::kPaPaGame) return;
      const auto* up = record->Body<LevelUpNotify>();
      if (up == nullptr) return;
      const uint16_t values[5] = {up->value1, up->value2, up->value3, up->value4, up->value5};
      std::copy(std::begin(values), std::end(values), levelUpValues);
      levelUpPending = true;
      break;
    }
    default:
      break;
  }
}

// A play starts: its result may be shared once more, and a rank answer
// kept from an earlier play no longer belongs to the result to come.
void PaPaSummarizeStage::OnEvent(int id) {
  if (id != GameEvent::kPlayStageEntered) return;
  Shares().ResetShareState(kShareId);
  rankKept = false;
  rankHandled = true;
  rankRecord = PaPaPlayerInfoNotify{};
}

}  // namespace GamePlay
