#include "app/connection_flow.h"
#include "modes/papa/papa_game_stage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_player.h"
#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "engine/sprite_resource_list.h"
#include "engine/touch_screen.h"
#include "gameplay/papa/note_hold.h"
#include "gameplay/papa/papa_art.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/play/score_calculator.h"
#include "gameplay/play/skill_effect_state.h"
#include "modes/papa/papa_game_ui_layer.h"
#include "modes/papa/papa_random_luck_manager.h"
#include "modes/papa/papa_song_files.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_418_450.h"
#include "net/received_value.h"
#include "net/recon_process.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "screens/kit/server_error.h"

namespace GamePlay {
namespace {

constexpr float kPlayEffectVolume = 0.95f;
constexpr int kReviveSound = 12, kResultSound = 15, kAllComboSound = 21;
// The item that raises the level gauge's gain once the server allows the items.
constexpr int32_t kGaugeItem = 103;
// The item whose purchase plays the page's buy effect.
constexpr int32_t kEffectItem = 122;
constexpr int kPlayModeWithItems = 5;
// Items of this kind tell the player, once bought, that they are kept.
constexpr int kFirstItemKind = 1;
// Role-property types of the skill effects of events 17 to 22.
constexpr int kSkillEffectTypes[] = {8, 9, 10, 13, 17, 16};

void PlaySongMusic(const char* name) {
  SoundManager* sounds = SoundManager::GetInstance();
  sounds->SetBackgroundMusic(name, 1, 0, 0, "song");
  sounds->PlaySound(SoundManager::kMenuMusic);
}

}  // namespace

PaPaGameStage::PaPaGameStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kSubMessage);
  ListenToEvents();
}

PaPaGameStage::~PaPaGameStage() {
  EventManager::GetInstance()->RemoveHandler(this);
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  ConnectionFlow::GetInstance()->Forget(this);
}

bool PaPaGameStage::LoadChart(std::string& file) {
  if (game->tutorialRunning) {
    file = "xinshoujiaoxue_Papa_Easy.mde";
    return songData.Load(kTutorialChart);
  }
  const std::string res = PaPaGaming::StartedResName("PaPaGameStage::Enter");
  if (res.empty()) {
    songData.Reset();
    return false;
  }
  file = PaPaGaming::ChartStem(res, StartedPlay().difficulty) + ".mde";
  return songData.Load(PaPaGaming::SongFolderPath(res) + file);
}

void PaPaGameStage::Enter() {
  roleCountdown = 0;
  roleCountdownRunning = false;
  SkillEffectState::GetInstance()->BeginSong();
  judgeClock = kStartClock;
  // The music starts where the play clock stands now.
  music_.Begin(kStartClock);
  paused = false;
  reviveCount = 0;
  startFrames = kStartFrames;
  resumeCountdown = 0;
  finished = false;
  timeoutId = kNoTimeout;
  syntheticCounter = 0;
  elapsedReal = 0;
  nextSpawnIndex = 0;
  activeNotes.clear();
  tapRecords.clear();
  guidedNotes.clear();
  PlayStatistics::GetInstance()->Reset();
  SpriteResourceList* sprites = SpriteResourceList::GetInstance();
  for (int uid : PaPaArt::kPlayUids) {
    sprites->LoadItem(uid, "", 0);
    sprites->LoadTextures(uid);
  }
  // The lane slots may still name notes of the chart the load replaces.
  PaPaPlayState::GetInstance()->ResetLanes();
  std::string file;
  LoadChart(file);
  clock_.Begin(kStartClock, static_cast<int32_t>(std::clamp<int64_t>(EndMoment(), kStartClock,
                                                                      std::numeric_limits<int32_t>::max())));
  if (!game->tutorialRunning) {
    const PapaSongRow* row = StartedPaPaSongRow();
    if (!row || row->seconds <= 0) LB_LOG("PaPaGameStage: the song row gives no length; the song ends after its last note");
  }
  const PaPaGaming::SongData& d = songData;
  LB_LOG("PaPaGameStage: chart %s: %zu notes (taps %d, slides %d, holds %d, hold slides %d), last tick %d, tempo "
         "entries %zu, camera keys %zu",
         file.empty() ? "(none)" : file.c_str(), d.mNotes.size(), d.CountNotes(kNoteSingle), d.CountNotes(kNoteSlide),
         d.CountNotes(kNoteLong), d.CountNotes(kNoteLongSlide), d.lastTick, d.mBPMList.size(), d.mCamList.size());
  NoteLongSlide::ResetFlowClock();
  scene.Init(&songData);
  // The result's answer may come after this stage is left: its checker
  // keeps what the chart allows.
  judgePoints_ = CountJudgePoints();
  PaPaRandomLuckManager::GetInstance()->playedJudgePoints = judgePoints_;
  PaPaPlayState::GetInstance()->BeginSong(static_cast<int32_t>(songData.mNotes.size()));
  if (!layer_) layer_ = std::make_unique<PaPaGameUILayer>();
  layer_->Init();
  // The notes' sounds sit a little under the song.
  SoundManager::GetInstance()->SetEffectVolume(kPlayEffectVolume);
  waiting = !game->tutorialRunning;
  layer_->SetProgressVisible(game->tutorialRunning);
  elapsedReal = 0;
  if (SkillEffectState::GetInstance()->IsPvpRoomSkillBlocked()) {
    layer_->ShowRolePanel(false, false);
    CurrentItemView().ClearSelectedItems();
    CurrentItemView().SendPlayMessage();
  }
  EventManager::GetInstance()->PostEvent(GameEvent::kPlayStageEntered);
}

void PaPaGameStage::Leave() {
  // The play is over first: nothing after this is judged.
  clock_.Stop();
  if (layer_) layer_->Teardown();
  PaPaRandomLuckManager::GetInstance()->Close();
  roleCountdownRunning = false;
  paused = false;
  judgeClock = 0;
  judgePoints_ = 0;
  nextSpawnIndex = 0;
  if (gTouchScreen) gTouchScreen->ClearTouches();
  // The chart's notes go below: no record may keep pointing at one.
  for (PaPaTouchRecord& r : tapRecords) r.Clear();
  tapRecords.clear();
  activeNotes.clear();
  scene.ClearEffects();
  SoundManager::GetInstance()->SetEffectVolume(1.0f);
  PlaySongMusic("title_bgm");
  CurrentItemView().ClearSelectedItems();
  PaPaPlayState::GetInstance()->ResetLanes();
  SpriteResourceList* sprites = SpriteResourceList::GetInstance();
  for (int uid : PaPaArt::kPlayUids) sprites->ReleaseTextures(uid);
  guidedNotes.clear();
  songData.ClearNotes();
}

// --- the frame ---

void PaPaGameStage::Update(int elapsedMs) {
  // The clock runs from one frame's move to the next; a frame that stops
  // short of moving it leaves touches at the clock where it stands, and
  // ends the clock's run.
  clock_.Stand();
  // The frame's moment, which the game's frame time was measured at: the
  // clock this frame reaches stands for it, however long the game's work
  // before this update or the update's own takes on a starved machine.
  const uint32_t frameAt = game ? game->FrameTime() : GetTimeMs();
  if (roleCountdownRunning) {
    if (roleCountdown < 1) {
      if (layer_ && !SkillEffectState::GetInstance()->IsPvpRoomSkillBlocked()) layer_->ShowRolePanel(true, false);
      roleCountdownRunning = false;
    } else {
      roleCountdown -= elapsedMs;
    }
  }
  elapsedReal += static_cast<float>(elapsedMs);
  if (waiting) {
    PaPaRandomLuckManager::GetInstance()->Tick(elapsedMs);
    return;
  }
  if (!StartGate(elapsedMs)) return;
  SkillEffectState::GetInstance()->Advance(elapsedMs);
  if (layer_ && layer_->IsRevivePopupShown()) return;
  if (!CheckLife()) return;
  UpdateProtection(elapsedMs);
  PaPaPlayState::GetInstance()->ResetFreeLanes();
  // The song up to where every touch is heard, judged in short steps; then
  // the frame's time, held to the music heard at the frame's moment (read
  // late in a starved frame, the music heard now has moved on).
  clock_.RunFrame(music_.Step(PlayClock(), elapsedMs, SoundPlayer::Instance()->HeardAtMs(frameAt)), frameAt);
  RefreshLayer(elapsedMs);
  scene.ShowJudgeEffects();
  scene.Update(PlayClock());
  for (NoteBase* note : activeNotes) note->Update(PlayClock() + kNoteLead);
  if (!game->tutorialRunning) {
    CheckSongEnd();
  } else if (static_cast<double>(judgeClock) > static_cast<double>(songData.mLength) * 1000.0) {
    SoundManager::GetInstance()->StopBackgroundMusic();
    game->ChangeStage(StageId::kLearn);
    PlaySongMusic("title_bgm");
  }
}

bool PaPaGameStage::StartGate(int elapsedMs) {
  if (paused) return false;
  if (resumeCountdown > 0) {
    if (layer_) layer_->ShowCountdown(resumeCountdown > 2000 ? 2 : resumeCountdown > 1000 ? 1 : 0);
    resumeCountdown -= static_cast<float>(elapsedMs);
    return false;
  }
  if (layer_ && layer_->IsCountdownShown()) {
    layer_->RemoveCountdownBoard();
    startFrames = 0;
    resumeCountdown = 0;
    return false;
  }
  if (startFrames > 0) {
    --startFrames;
    return false;
  }
  if (startFrames == 0) {
    // The PaPa loading stage set the song as the background music; after a
    // pause it goes on where it stopped.
    SoundManager::GetInstance()->PlaySound(SoundManager::kPlayMusic);
    startFrames = -1;
    return false;
  }
  return true;
}

bool PaPaGameStage::CheckLife() {
  PaPaPlayState* play = PaPaPlayState::GetInstance();
  if (play->hp > 0) return true;
  ++PlayStatistics::GetInstance()->deathCount;
  if (SkillEffectState::GetInstance()->TryTimedSkill()) {
    play->hp = play->maxHp;
    if (layer_) {
      layer_->SetHp(play->hp);
      layer_->PlayReviveEffect();
    }
    return true;
  }
  const int32_t price = play->GetRewardValue(reviveCount);
  ++reviveCount;
  if (price <= 0) {
    EndGame();
    return false;
  }
  if (layer_) {
    layer_->ShowRevivePopup(price, remainingRevives);
    layer_->SetScoreVisible(false);
    layer_->SetProgressVisible(false);
  }
  Pause(false, false);
  return false;
}

void PaPaGameStage::NoteSteps() {
  if (!game->tutorialRunning) {
    // The touches in hand are judged before a note is given up as missed:
    // a finger that landed during a long frame is only heard after the
    // clock moved past the note's window, yet it came at its own moment.
    SpawnNotes();
    JudgeTouches();
    MissUntouchedNotes();
    RetireExpiredNote();
  } else {
    SpawnNotes();
    RetireExpiredNote();
    // Guiding may drop records of the list it walks: walk a copy.
    const std::vector<NoteBase*> notes = activeNotes;
    for (NoteBase* note : notes) GuideNote(note);
    JudgeTouches();
  }
  AutoHoldStep();
}

void PaPaGameStage::JudgeStep(int32_t moment) {
  judgeClock = std::max(moment, judgeClock);
  NoteSteps();
}

void PaPaGameStage::UpdateProtection(int elapsedMs) {
  PaPaPlayState* play = PaPaPlayState::GetInstance();
  if (play->invincibleDuration <= 0 || play->invincibleTime <= 0) return;
  if (play->invincibleTime == play->invincibleDuration) {
    PlayStatistics::GetInstance()->StartShieldTimer();
    if (layer_) layer_->ShowNoDeathEffect();
  } else if (play->invincibleTime - elapsedMs <= 0) {
    PlayStatistics::GetInstance()->EndShieldTimer();
    if (layer_) layer_->HideNoDeathEffect();
  }
  play->invincibleTime = std::max(play->invincibleTime - elapsedMs, 0);
}

bool PaPaGameStage::PlayedClean() const {
  const PaPaPlayState* play = PaPaPlayState::GetInstance();
  return ScoreCalculator::IsFullCombo(play->misses, static_cast<int64_t>(play->judgements.size()), judgePoints_);
}

void PaPaGameStage::CheckSongEnd() {
  PaPaPlayState* play = PaPaPlayState::GetInstance();
  const int64_t lastEnd = int64_t{songData.lastTick} + kEndGraceMs;
  const bool clean = PlayedClean();
  if (lastEnd <= judgeClock && clean && layer_ && !layer_->IsAllComboShown()) {
    layer_->ShowAllCombo();
    SoundManager::GetInstance()->PlaySound(kAllComboSound);
  }
  if (finished) return;
  // Ended once judged to the end: every touch before it heard, every note
  // before it judged, however long the last frame was.
  if (EndMoment() > judgeClock) return;
  if (clean && layer_) {
    if (layer_->IsAllComboPlaying()) return;
    layer_->HideAllCombo();
  }
  finished = true;
  waiting = true;
  clock_.Stop();
  LogPlayResult();
  play->ComputeEndBonus();
  PlaySongMusic("result_bgm");
  PaPaRandomLuckManager::GetInstance()->Begin(SkillEffectState::GetInstance()->IsPvpRoomSkillBlocked());
  if (layer_) {
    layer_->SetScoreVisible(false);
    layer_->SetProgressVisible(false);
  }
}

int64_t PaPaGameStage::EndMoment() const {
  if (game && game->tutorialRunning) return static_cast<int64_t>(static_cast<double>(songData.mLength) * 1000.0);
  const int64_t lastEnd = int64_t{songData.lastTick} + kEndGraceMs;
  const PapaSongRow* row = StartedPaPaSongRow();
  // A chart whose last note outlasts its song's row is played out: the
  // play ends when every note is judged, not with a hold half done.
  return row && row->seconds > 0 ? std::max(int64_t{row->seconds} * 1000 + kEndGraceMs, lastEnd) : lastEnd;
}

int64_t PaPaGameStage::CountJudgePoints() const { return songData.CountJudgePoints(); }

void PaPaGameStage::LogPlayResult() const {
  const PaPaPlayState* play = PaPaPlayState::GetInstance();
  const int64_t judgePoints = judgePoints_;
  int32_t grades[4] = {};
  for (const PaPaJudgement& j : play->judgements)
    if (j.grade >= 0 && j.grade <= 3) ++grades[j.grade];
  LB_LOG("PlayResult score=%d maxScore=%lld grades=%d,%d,%d,%d points=%lld", play->score,
         static_cast<long long>(PaPaPlayState::ScoreOfGrade(0) * judgePoints), grades[0], grades[1], grades[2],
         grades[3], static_cast<long long>(judgePoints));
}

void PaPaGameStage::RefreshLayer(int elapsedMs) {
  if (!layer_) return;
  const PaPaPlayState* play = PaPaPlayState::GetInstance();
  layer_->SetHp(play->hp);
  layer_->SetPoints(static_cast<int32_t>(play->levelPoints), true);
  layer_->ShowScore(play->score);
  float lengthSeconds = 0;
  if (game->tutorialRunning) {
    lengthSeconds = songData.mLength;
  } else if (const PapaSongRow* row = StartedPaPaSongRow()) {
    lengthSeconds = static_cast<float>(row->seconds);
  }
  if (lengthSeconds > 0) layer_->SetProgress(static_cast<float>(PlayClock()) / (lengthSeconds * 1000.0f));
  layer_->PulseStars(scene.GetBeatPulse());
  layer_->Update(elapsedMs);
}

// --- pause, resume, end ---

void PaPaGameStage::Pause(bool force, bool showPopup) {
  PlayStatistics::GetInstance()->StartPause();
  if (paused && !force) return;
  if (!paused && resumeCountdown > 0 && !force) return;
  paused = true;
  if (layer_) layer_->RemoveCountdownBoard();
  if (showPopup && !(layer_ && layer_->IsRevivePopupShown())) {
    if (waiting) {
      paused = false;
    } else if (layer_) {
      layer_->ShowPausePopup();
    }
  }
  // The play stops under the fingers: they lift here, so the popup's
  // buttons answer the next touch.
  if (gTouchScreen) gTouchScreen->ReleaseAll();
  SoundManager::GetInstance()->StopBackgroundMusic();
  MessageManager::GetInstance()->SendGamePause();
}

void PaPaGameStage::Resume() {
  if (!paused) return;
  if (layer_) {
    layer_->HidePausePopup();
    layer_->SetProgressVisible(true);
    RefreshLayer(0);
  }
  resumeCountdown = kResumeCountdownMs;
  paused = false;
  startFrames = 0;
  MessageManager::GetInstance()->SendGameResume();
  PlayStatistics::GetInstance()->EndPause();
}

void PaPaGameStage::EndGame() {
  if (game->GetCurrentStageId() != kStageId) return;
  PaPaPlayState::GetInstance()->ComputeEndBonus();
  game->ChangeStage(StageId::kPaPaGameOver);
}

bool PaPaGameStage::RefuseEmptyPlay() {
  const bool noRow = !game->tutorialRunning && StartedPaPaSongRow() == nullptr;
  if (!noRow && !songData.mNotes.empty()) return false;
  const bool damaged = !noRow && songData.damaged;
  LB_LOG("PaPaGameStage: %s; nothing sent",
         noRow ? "no song selected" : damaged ? "the chart is damaged" : "the chart holds no notes");
  ShowMessageBox("", TableText(damaged ? TextId::kChartUnplayable : TextId::kChartHasNoNotes),
                 TableText(TextId::kMessageOk));
  game->ChangeStage(StageId::kPaPaSelectSong);
  return true;
}

void PaPaGameStage::SendPlayRequest() {
  if (RefuseEmptyPlay()) return;
  const PapaSongRow* row = StartedPaPaSongRow();
  MessageManager* server = MessageManager::GetInstance();
  // After a lost answer the start goes again as the same play.
  if (timeoutId == MessageManager::kPaPaPlayTimeoutId) server->SamePlayAgain();
  timeoutId = kNoTimeout;
  server->SendPaPaPlay(row ? row->id : 0, row ? row->difficulty : 0, static_cast<int>(elapsedReal / 1000.0f),
                       CurrentItemView().GetSelectedCount());
  // A start that could not go out (the line was down) waits for the
  // player's Retry.
  ReconProcess* recon = ReconProcess::GetInstance();
  if (!server->m_bConnected && !recon->HasResponseTimeout(MessageManager::kPaPaPlayTimeoutId, 0)) {
    LB_LOG("PaPaGameStage: the play start did not go out; it goes after the reconnect");
    ConnectionFlow::GetInstance()->ShowReconnectPrompt(this);
  }
}

void PaPaGameStage::OnItemUsed(int32_t itemId) {
  if (layer_) layer_->OnItemUsed(itemId);
}

// --- messages and events ---

void PaPaGameStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != MsgId::kSubMessage) return;
  const bool current = game->GetCurrentStageId() == kStageId;
  switch (record->subId) {
    case SubId::kPaPaPlayResponse:
      // A start answer that arrives after the player left the PaPa play
      // (the loading stage goes on to it) has nothing left to start.
      if (current || game->GetCurrentStageId() == StageId::kPaPaLoading) {
        OnPlayAnswer(*record);
      } else {
        LB_LOG("PaPaGameStage: play answer on stage %d ignored", game->GetCurrentStageId());
      }
      return;
    case SubId::kReviveResponse:
      if (current) OnReviveAnswer(*record);
      return;
    case SubId::kFetchItemsResponse: {
      const FetchItemsResponse* a = record->Body<FetchItemsResponse>();
      if (current && a && a->result == 0 && layer_) layer_->RebuildItemList();
      return;
    }
    case SubId::kBuyGoodsResponse: {
      const BuyGoodsResponse* a = record->Body<BuyGoodsResponse>();
      if (!current || !a || a->result != 0) return;
      const int32_t goods = static_cast<int32_t>(a->goodsId);
      if (itemPageShown && layer_) {
        layer_->UpdateItemCount(goods);
        if (goods == kEffectItem) layer_->PlayBuyEffect();
      }
      const TableReader* tables = TableReader::GetInstance();
      const BuyNewRow* row = tables ? tables->Find<BuyNewRow>(goods) : nullptr;
      if (row && row->itemKind == kFirstItemKind)
        ShowMessageBox("", TableText(TextId::kItemPurchased), TableText(TextId::kMessageOk));
      return;
    }
    default: return;
  }
}

void PaPaGameStage::OnPlayAnswer(const MessageRecord& record) {
  const PaPaPlayResponse* a = record.Body<PaPaPlayResponse>();
  if (a == nullptr) return;
  ReconProcess* recon = ReconProcess::GetInstance();
  // Only a start that waits takes its answer. A copy finds none waiting;
  // a late one finds the reconnect prompt up in its place, and Retry sends
  // the start again, which the server answers with this very answer.
  if (!recon->HasResponseTimeout(MessageManager::kPaPaPlayTimeoutId, 0)) {
    LB_LOG("PaPaGameStage: a play-start answer %d that no start waits for (a copy, or late): dropped",
           static_cast<int>(a->result));
    return;
  }
  recon->RemoveResponseTimeout(MessageManager::kPaPaPlayTimeoutId, 0);
  ConnectionFlow::GetInstance()->CloseWaitBox();
  HideLoading();
  if (a->result != 0) {
    const VersusMatchView& match = CurrentMatchView();
    if (match.GetRoomId() != 0) {
      game->ChangeStage(StageId::kPvpMain);
      match.ClearRoomId();
    }
    ScreenKit::ShowServerError(a->result);
    return;
  }
  waiting = false;
  if (layer_) {
    layer_->CreateProgressBoards();
    layer_->SetProgressVisible(true);
    layer_->ShowScore(PaPaPlayState::GetInstance()->score);
  }
  PaPaPlayState* play = PaPaPlayState::GetInstance();
  int32_t prices[5];
  for (int i = 0; i < 5; ++i) prices[i] = static_cast<int32_t>(a->rewardValues[i]);
  play->SetRewardValues(prices);
  remainingRevives = a->value3;
  play->invincibleDuration = static_cast<int32_t>(
      ReceivedSecondsAsMs("PaPaGameStage::OnPlayAnswer", "timeLimit", a->timeLimit, kLongestProtectSeconds));
  if (SkillEffectState::GetInstance()->IsPvpRoomSkillBlocked()) return;
  // A late answer finds the chart of a play that has ended already cleared.
  songData.MarkRandomNotes(static_cast<int32_t>(a->randomNoteCount));
  if (game->playMode == kPlayModeWithItems) {
    PlayItemView& items = CurrentItemView();
    const int count = std::min<int>(a->itemCount, static_cast<int>(std::size(a->itemIds)));
    items.SetSelectedItems(a->itemIds, count);
    if (layer_) layer_->RefreshItems();
    if (items.GetSelectedCount() > 0) items.UseItem(kGaugeItem);
  }
}

void PaPaGameStage::OnReviveAnswer(const MessageRecord& record) {
  const ReviveResponse* a = record.Body<ReviveResponse>();
  if (a == nullptr) return;
  if (a->result != 0) {
    EndGame();
    return;
  }
  Resume();
  SoundManager::GetInstance()->PlaySound(kReviveSound);
  PaPaPlayState* play = PaPaPlayState::GetInstance();
  play->hp = play->maxHp;
  play->invincibleTime = play->invincibleDuration;
  if (layer_) {
    layer_->HideRevivePopup();
    layer_->SetHp(play->hp);
    layer_->PlayReviveEffect();
  }
  remainingRevives = a->value;
}

void PaPaGameStage::OnEvent(int eventId) {
  if (game->GetCurrentStageId() != kStageId || !layer_) return;
  switch (eventId) {
    case GameEvent::kItemBuyPressed:
      itemPageShown = false;
      layer_->ShowRolePanel(true, true);
      return;
    case GameEvent::kStartPanelIn:
      roleCountdown = kRolePanelHoldMs;
      roleCountdownRunning = true;
      return;
    case GameEvent::kStartPanelOut:
      layer_->ShowRolePanel(false, true);
      CurrentItemView().SendPlayMessage();
      return;
    default: break;
  }
  if (eventId > GameEvent::kFirstSkillEffect && eventId <= GameEvent::kLastSkillEffect) {
    layer_->PlaySkillEffect(kSkillEffectTypes[eventId - GameEvent::kFirstSkillEffect - 1]);
    layer_->RefreshSkills();
  }
}

// --- time-outs and the reconnect ---

void PaPaGameStage::OnResponseTimeout(int id, int code) {
  (void)code;
  timeoutId = id;
  if (id == MessageManager::kPaPaPlayTimeoutId || id == MessageManager::kPaPaResultTimeoutId ||
      id == PaPaRandomLuckManager::kLuckTimeoutId)
    ConnectionFlow::GetInstance()->ShowReconnectPrompt(this);
}

void PaPaGameStage::OnReconnectResult(int result) {
  if (result == 0) {
    if (waiting && !finished && game->GetCurrentStageId() == kStageId) {
      // The start never answered, or never sent.
      SendPlayRequest();
    } else if (timeoutId == MessageManager::kPaPaResultTimeoutId || timeoutId == PaPaRandomLuckManager::kLuckTimeoutId) {
      timeoutId = kNoTimeout;
      PaPaRandomLuckManager::GetInstance()->Resend();
      ConnectionFlow::GetInstance()->ShowTimeoutBox(TableText(TextId::kReconnectWait));
    } else {
      ConnectionFlow::GetInstance()->CloseWaitBox();
    }
    return;
  }
  if (result == 2) {
    ConnectionFlow::GetInstance()->CloseWaitBox();
    return;
  }
  ConnectionFlow::GetInstance()->ShowReconnectPrompt(this);
}

void PaPaGameStage::StartReconnect() {
  ReconProcess* recon = ReconProcess::GetInstance();
  ConnectionFlow::GetInstance()->ShowReconnecting();
  recon->ReqReconnect(this, 6000.0f);
}

PaPaGuidePointer* PaPaGameStage::GuidePointer() const { return layer_ ? layer_->GuidePointer() : nullptr; }

}  // namespace GamePlay
