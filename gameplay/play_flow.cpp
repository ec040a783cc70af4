// The key-mode play stage's flow with the server and around the song
// (play_flow.h).
//
// [SECTION] Pause, resume and the music
// [SECTION] Messages
// [SECTION] Events
// [SECTION] Play start
// [SECTION] The end of the frame: rivals, reports, HP, the end of the chart
// [SECTION] Time-outs and reconnecting
// [SECTION] Tutorial play: tips, demonstration, hand and end
#include <algorithm>
#include <cstring>
#include <optional>

#include "app/connection_flow.h"
#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_player.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "engine/touch_screen.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/mode_rules.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/score_calculator.h"
#include "gameplay/play/play_statistics.h"
#include "gameplay/play/skill_effect_state.h"
#include "gameplay/play_flow.h"
#include "gameplay/screens/gaming_ui.h"
#include "gameplay/screens/revive_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/received_value.h"
#include "net/recon_process.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/utf8.h"

namespace GamePlay {

namespace {

constexpr float kCountDownMs = 3000, kTutorialCountDownMs = 1000;
constexpr int32_t kPanelDelayMs = 3000;
constexpr int kReviveSound = 12, kFullComboSound = 21;
constexpr int kReconnectLimitMs = 6000;
constexpr int kGuildMatchKind = 10;
constexpr int kCurrencyDiamondsByte = 7;
constexpr int kItemRevive = 8, kItemMaxHp = 3;
constexpr int kSurvivalStartItems[] = {351, 352, 353, 354, 358, 359, 360};
constexpr int32_t kRivalLeadSeconds = 6;
constexpr int kFirstItemKind = 1;
// The play-start answer's refusals that have a screen of their own.
constexpr int kShortFloorRefusals[] = {ErrorId::kPlayClosed, ErrorId::kPlayFull};
constexpr int kMatchRefusalAlert = 60;

bool IsCurrentStage(const Game* game) { return game && game->GetCurrentStageId() == StageId::kGame; }

bool TakesStartAnswer(int mode) { return RulesOf(mode).playRequestFrom == PlayRequestFrom::kPlayStage; }

void StopMusic() { SoundManager::GetInstance()->StopBackgroundMusic(); }
void StartSongMusic() { SoundManager::GetInstance()->PlaySound(SoundManager::kPlayMusic); }
// What was heard of the song at `moment` of the game's clock (as the device
// says when it does); -1 without one.
int32_t SongMusicPositionMs(uint32_t moment) {
  SoundPlayer* player = SoundPlayer::Instance();
  if (!player->HasTrack()) return -1;
  const std::optional<double> heard = player->HeardPositionMs();
  if (!heard) return static_cast<int32_t>(player->CurrentTime() * 1000.0);
  return static_cast<int32_t>(*heard - static_cast<double>(lb::ElapsedMs(moment, GetTimeMs())));
}

void PlayTitleMusic() {
  SoundManager* sounds = SoundManager::GetInstance();
  sounds->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  sounds->PlaySound(SoundManager::kMenuMusic);
}

// A text field of a message, cut at its terminator.
template <size_t N>
std::string FixedText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

std::string TableText(int id) { return GameConfig::GetInstance()->GetTableText(id); }

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Pause, resume and the music

void PlayFlow::Pause(bool forced, bool showPopup) {
  PlayStatistics* stats = PlayStatistics::GetInstance();
  const bool tutorial = s_.game && s_.game->tutorialRunning;
  if (tutorial) {
    s_.countDown = kTutorialCountDownMs;
    s_.paused = true;
    StopMusic();
    stats->StartPause();
    return;
  }
  // A system pause during the count-down does not restart it.
  if ((!s_.paused && !forced && s_.countDown > 0) || (s_.paused && !forced)) {
    stats->StartPause();
    return;
  }
  PlayResult* result = PlayResult::GetInstance();
  result->survivalClock[1] = static_cast<int32_t>(GetTimeMs());
  s_.countDown = kCountDownMs;
  s_.paused = true;
  if (s_.revivePopupShown) {
    SetBoardShown(s_.boards_.progressFill_, false);
    SetBoardShown(s_.boards_.progressHead_, false);
    for (GameBoard* b : s_.boards_.scoreDigits_) SetBoardShown(b, false);
    if (s_.hud_) s_.hud_->HideHpBar();
  }
  SetBoardShown(s_.boards_.tipBoard_, false);
  const bool reviveShown = s_.revive_ && s_.revive_->Visible;
  if (showPopup && !reviveShown) {
    if (s_.waitingStart) {
      // Nothing to pause before the start answer: the play has not begun.
      s_.paused = false;
    } else if (s_.hud_) {
      s_.hud_->ShowPausePopup();
    }
  }
  // The play stops under the fingers: they lift here, so the popup's
  // buttons answer the next touch.
  if (gTouchScreen) gTouchScreen->ReleaseAll();
  if (g_audioInterrupted == 0) StopMusic();
  if (!s_.game || s_.game->playMode != kPlayNovice) MessageManager::GetInstance()->SendGamePause();
  stats->StartPause();
}

void PlayFlow::Resume() {
  if (!s_.paused) return;
  PlayResult* result = PlayResult::GetInstance();
  if (s_.revivePopupShown) {
    s_.revivePopupShown = false;
    result->invincibleTime = result->invincibleDuration;
    SetBoardShown(s_.boards_.progressFill_, true);
    SetBoardShown(s_.boards_.progressHead_, true);
  }
  if (result->survivalClock[1] != 0) {
    // The survival clock stands still through the pause and the count-down.
    const int32_t pausedMs = static_cast<int32_t>(GetTimeMs()) - result->survivalClock[1];
    result->survivalClock[0] += pausedMs + static_cast<int32_t>(kCountDownMs);
    result->survivalClock[1] = 0;
  }
  s_.paused = false;
  s_.started = false;
  const bool tutorial = s_.game && s_.game->tutorialRunning;
  if (!tutorial && (!s_.game || s_.game->playMode != kPlayNovice)) MessageManager::GetInstance()->SendGameResume();
  if (tutorial) s_.learnCountDownPending = true;
  PlayStatistics::GetInstance()->EndPause();
}

void PlayFlow::StartMusic() {
  StartSongMusic();
  lastMusicLog_ = s_.judgeClock - std::max(clockLogEveryMs_, 0);
}

uint32_t PlayFlow::FrameMoment() const { return s_.game ? s_.game->FrameTime() : GetTimeMs(); }

int32_t PlayFlow::ClockStep(int32_t deltaMs) {
  // The clock stands for the frame's moment, which touches are judged from:
  // it follows the music heard then, however late in a starved frame this
  // runs.
  return music_.Step(s_.FrameClock(), deltaMs, SoundPlayer::Instance()->HeardAtMs(FrameMoment()));
}

void PlayFlow::LogClock() {
  if (clockLogEveryMs_ < 0) return;
  // The frame's clock, which follows the music (judging stands up to a
  // frame behind it, where the touches are heard).
  const int32_t clock = s_.FrameClock();
  if (clockLogEveryMs_ > 0 && clock - lastMusicLog_ < clockLogEveryMs_) return;
  lastMusicLog_ = clock;
  const int32_t music = SongMusicPositionMs(FrameMoment());
  LB_LOG("clock judge=%d music=%d designed=%d device=%d", clock, music, music_.Origin(),
         static_cast<int32_t>(SoundPlayer::Instance()->LastDeviceReportMs()));
}

// ---------------------------------------------------------------------------
// [SECTION] Messages

void PlayFlow::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  switch (record->head.msgId) {
    case MsgId::kReportResponse:
      if (const ReportResponse* r = record->Body<ReportResponse>())
        ReconProcess::GetInstance()->RemoveResponseTimeout(MessageManager::kReportTimeoutId, r->reportSeq);
      break;
    case MsgId::kPlayResponse:
      OnPlayAnswer(*record);
      break;
    case MsgId::kSubMessage:
      if (IsCurrentStage(s_.game)) OnSubMessage(*record);
      break;
    default:
      break;
  }
}

void PlayFlow::OnPlayAnswer(const MessageRecord& record) {
  const PlayResponse* a = record.Body<PlayResponse>();
  if (a == nullptr) return;
  // The time-out is the game stage's whoever sent the request (the loading
  // stage sends it in a race); the rest is for the stage that is current.
  ReconProcess* recon = ReconProcess::GetInstance();
  // Only a start that waits takes its answer. A copy finds none waiting;
  // a late one finds the reconnect prompt up in its place, and Retry sends
  // the start again, which the server answers with this very answer.
  if (!recon->HasResponseTimeout(MessageManager::kPlayTimeoutId, 0)) {
    LB_LOG("PlayFlow: a play-start answer %d that no start waits for (a copy, or late): dropped",
           static_cast<int>(a->result));
    return;
  }
  recon->RemoveResponseTimeout(MessageManager::kPlayTimeoutId, 0);
  ConnectionFlow::GetInstance()->CloseWaitBox();
  HideLoading();
  if (!IsCurrentStage(s_.game)) return;
  const int mode = s_.game->playMode;
  if (a->result != 0) {
    s_.waitingStart = false;
    const VersusMatchView& match = CurrentMatchView();
    if (match.IsMatchRunning()) {
      const int next = match.GetMatchKind() == kGuildMatchKind ? StageId::kGuildPvp : StageId::kPvpMain;
      match.ClearRoomId();
      s_.game->ChangeStage(next);
      return;
    }
    // A refused play does not run without its terms.
    AnswerRefusedStart(s_.game, a->result);
    return;
  }
  MessageManager::GetInstance()->SetPlayKey(a->playerValue);
  s_.waitingStart = false;
  PlayResult* result = PlayResult::GetInstance();
  result->invincibleDuration = static_cast<int32_t>(
      ReceivedSecondsAsMs("PlayFlow::OnPlayAnswer", "protectSeconds", a->protectSeconds, kLongestProtectSeconds));
  result->SetRevivePrices(a->rewardValues, a->modeFlag == kCurrencyDiamondsByte ? ReviveUIImpl::kDiamonds
                                                                                  : ReviveUIImpl::kGold);
  PlayItemView& items = CurrentItemView();
  if (TakesStartAnswer(mode) && !SkillEffectState::GetInstance()->IsPvpRoomSkillBlocked()) {
    const int count = std::min<int>(a->itemCount, static_cast<int>(std::size(a->itemIds)));
    items.SetSelectedItems(a->itemIds, count);
    if (s_.hud_) s_.hud_->RefreshItemSlots();
    items.UseItem(kItemMaxHp);
  }
  if (mode == kPlaySurvival) {
    result->survivalClock[0] = static_cast<int32_t>(GetTimeMs());
    for (int id : kSurvivalStartItems) items.UseItem(id);
    result->hp = result->maxHp;
  }
  s_.freeRevives = a->value12;
  if (!s_.chart_ || s_.chart_->GetNotes() == nullptr) {
    ShowMessageBox("", TableText(TextId::kChartHasNoNotes), GameConfig::GetInstance()->GetText("WifiAlertButton"));
  }
}

void PlayFlow::OnSubMessage(const MessageRecord& record) {
  switch (record.subId) {
    case SubId::kReviveResponse: {
      const ReviveResponse* a = record.Body<ReviveResponse>();
      if (a == nullptr) return;
      if (a->result != 0) {
        GameOver();
        return;
      }
      SoundManager::GetInstance()->PlaySound(kReviveSound);
      Resume();
      PlayResult* result = PlayResult::GetInstance();
      result->hp = result->maxHp;
      if (s_.revive_) s_.revive_->Hide();
      if (s_.hud_) s_.hud_->PlayLifeXP2Effect();
      ++s_.reviveCount;
      s_.freeRevives = a->value;
      return;
    }
    case SubId::kFetchItemsResponse: {
      const FetchItemsResponse* a = record.Body<FetchItemsResponse>();
      if (a && a->result == 0 && s_.itemPageShown) CurrentItemView().RefreshItemPage();
      return;
    }
    case SubId::kBuyGoodsResponse: {
      const BuyGoodsResponse* a = record.Body<BuyGoodsResponse>();
      if (a == nullptr || a->result != 0) return;
      const int32_t goods = static_cast<int32_t>(a->goodsId);
      if (s_.itemPageShown) CurrentItemView().OnItemBought(goods);
      const TableReader* tables = TableReader::GetInstance();
      const BuyNewRow* row = tables ? tables->Find<BuyNewRow>(goods) : nullptr;
      if (row && row->itemKind == kFirstItemKind)
        ShowMessageBox("", TableText(TextId::kItemPurchased), TableText(TextId::kMessageOk));
      return;
    }
    case SubId::kGamePlayerListNotify: {
      const GamePlayerListNotify* a = record.Body<GamePlayerListNotify>();
      if (a == nullptr || a->result != 0) return;
      // A rival's seconds are compared with the run's after a lead is taken
      // off: one that reads negative as an int32 is no run at all.
      for (const GamePlayerValueInfo& e : a->entries)
        if (IsReceivedWithin("PlayFlow::OnSubMessage", "rival seconds", e.value, 0, INT32_MAX))
          rivals_.push_back({FixedText(e.openId), FixedText(e.nickName), static_cast<int32_t>(e.value)});
      return;
    }
    default:
      return;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Events

void PlayFlow::OnEvent(int id) {
  if (!IsCurrentStage(s_.game)) return;
  switch (id) {
    case GameEvent::kItemBuyPressed:
      if (s_.hud_) s_.hud_->ShowStartPanel(true, true, true, false);
      break;
    case GameEvent::kStartPanelIn:
      s_.panelDelay = kPanelDelayMs;
      s_.panelDelayActive = true;
      break;
    case GameEvent::kStartPanelOut:
      if (s_.hud_) s_.hud_->ShowStartPanel(false, false, false, false);
      CurrentItemView().SendPlayMessage();
      break;
    case GameEvent::kSurvivalOutcome:
      if (s_.hud_) s_.hud_->ShowStartPanel(false, false, false, false);
      SendFinalReport();
      StopMusic();
      s_.game->ChangeStage(StageId::kSurviveEnd);
      break;
    case GameEvent::kSurvivalOutcomeEnd:
      if (s_.hud_) s_.hud_->ShowStartPanel(false, false, false, false);
      StopMusic();
      s_.game->ChangeStage(StageId::kSurviveEnd);
      break;
    default:
      if (id == GameEvent::kFirstSkillEffect) {
        if (s_.hud_) {
          s_.hud_->PlaySkillTriggerEffect();
          s_.hud_->RefreshSkillSlots();
        }
      } else if (id > GameEvent::kFirstSkillEffect && id <= GameEvent::kLastSkillEffect) {
        static constexpr int kSkills[] = {8, 9, 10, 13, 17, 16};
        if (s_.hud_) {
          s_.hud_->PlaySkillUsedEffect(kSkills[id - GameEvent::kFirstSkillEffect - 1]);
          s_.hud_->RefreshSkillSlots();
        }
      }
      break;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Play start

void PlayFlow::SendPlayStartAs(PlayMode requestMode, int value2, int value) {
  ShowLoading();
  MessageManager* server = MessageManager::GetInstance();
  // After a lost answer the start goes again as the same play.
  if (startLost_) server->SamePlayAgain();
  startLost_ = false;
  // The items chosen on the item page go with the play they were chosen
  // for, and from it into the request.
  s_.play.TakeItems(CurrentItemView().GetSelectedIds());
  server->SendPlayRequest(s_.play, s_.elapsed / 1000, requestMode, value2, value);
  // A start that could not go out (the line was down) waits for the
  // player's Retry: the stage waits for nothing else.
  ReconProcess* recon = ReconProcess::GetInstance();
  if (s_.waitingStart && !server->m_bConnected && !recon->HasResponseTimeout(MessageManager::kPlayTimeoutId, 0)) {
    LB_LOG("PlayFlow: the play start did not go out; it goes after the reconnect");
    ConnectionFlow::GetInstance()->ShowReconnectPrompt(&s_);
  }
}

void PlayFlow::SendPlayStart() { SendPlayStartAs(kPlayNormal, 0, 0); }

void PlayFlow::SendPlayStartFloor() {
  const int mode = s_.game ? s_.game->playMode : kPlayFloor;
  if (mode == kPlayFriendsFloor) {
    SendPlayStartAs(kPlayFriendsFloor, MapProgress::GetInstance()->GetSelectedStep(), 0);
    return;
  }
  const FloorPlayView& floor = CurrentFloorView();
  const int32_t value = floor.GetFloorValue();
  if (const int32_t challenge = floor.GetChallengeId(); challenge != 0)
    SendPlayStartAs(kPlayRace, value, challenge);
  else
    SendPlayStartAs(kPlayFloor, value, 0);
}

void PlayFlow::SendPlayStartSurvive() { SendPlayStartAs(kPlaySurvival, 0, 0); }

void PlayFlow::SendPlayStartMode9() { SendPlayStartAs(kPlayGuildSong, 0, 0); }

// ---------------------------------------------------------------------------
// [SECTION] The end of the frame: rivals, reports, HP, the end of the chart

void PlayFlow::SendFinalReport() {
  if (s_.finalReportSent) return;
  s_.finalReportSent = true;
  MessageManager::GetInstance()->SendReport(s_.play, s_.reportedCount);
}

void PlayFlow::UpdateRivals(int deltaMs) {
  if (!s_.hud_ || rivals_.empty()) return;
  const PlayResult* result = PlayResult::GetInstance();
  const int32_t seconds = (static_cast<int32_t>(GetTimeMs()) - result->survivalClock[0]) / 1000;
  // The friend coming up next: the best run within reach, in whatever
  // order the lists came.
  const SurvivalRival* next = nullptr;
  for (const SurvivalRival& r : rivals_)
    if (r.seconds - kRivalLeadSeconds < seconds && (next == nullptr || r.seconds > next->seconds)) next = &r;
  if (next != nullptr) s_.hud_->UpdatePassingFriend({next->openId, next->nickname, next->seconds}, deltaMs);
}

void PlayFlow::CheckProgressReport() {
  const int mode = s_.game ? s_.game->playMode : kPlayNormal;
  if (mode == kPlayTrial || mode == kPlayNovice) return;
  const int32_t judged = static_cast<int32_t>(PlayResult::GetInstance()->judgements.size());
  if (judged <= s_.reportedCount + MessageManager::kReportNotesPerRequest) return;
  MessageManager::GetInstance()->SendReport(s_.play, s_.reportedCount);
  s_.reportedCount += MessageManager::kReportNotesPerRequest;
}

bool PlayFlow::CheckHp() {
  if (PlayResult::GetInstance()->hp > 0) return true;
  const int mode = s_.game ? s_.game->playMode : kPlayNormal;
  const bool easy = s_.chart_ && s_.chart_->difficulty == 0;
  switch (mode) {
    case kPlayFloor:
    case kPlaySurvival:
    case kPlayFriendsFloor:
    case kPlayGuildSong:
      RevivePath();
      break;
    case kPlayNormal:
      if (!easy || CurrentMatchView().IsMatchRunning()) RevivePath();
      break;
    case kPlayTrial:
    case kPlayNovice:
      break;
    default:
      if (!easy) OfferRevive();
      break;
  }
  return IsCurrentStage(s_.game);
}

void PlayFlow::RevivePath() {
  if (CurrentItemView().UseItem(kItemRevive)) return;
  if (SkillEffectState::GetInstance()->TryTimedSkill()) {
    PlayResult* result = PlayResult::GetInstance();
    result->hp = result->maxHp;
    if (s_.hud_) s_.hud_->PlayLifeFillEffect();
    return;
  }
  OfferRevive();
}

void PlayFlow::OfferRevive() {
  PlayResult* result = PlayResult::GetInstance();
  const int32_t price = result->GetRevivePrice(s_.reviveCount);
  if (price < 1) {
    GameOver();
    return;
  }
  s_.revivePopupShown = true;
  LB_LOG("PlayFlow: the life ran out; a revive offered for %d", price);
  const bool hudShown = s_.hud_ && s_.hud_->Visible;
  if (hudShown) s_.hud_->SetVisible(false);
  if (s_.revive_) {
    s_.revive_->LoadSpriteSets();
    s_.revive_->Show(price, result->GetReviveFlag(), s_.freeRevives);
    s_.revive_->Rise();
  }
  if (hudShown) s_.hud_->SetVisible(true);
  Pause(false, false);
}

void PlayFlow::GameOver() {
  if (!s_.game) return;
  switch (s_.game->playMode) {
    case kPlayFloor:
    case kPlayFriendsFloor:
    case kPlayGuildSong:
      s_.game->ChangeStage(StageId::kFloorGameOver);
      break;
    case kPlaySurvival:
      if (s_.hud_) s_.hud_->ShowStartPanel(true, false, false, true);
      break;
    default:
      s_.game->ChangeStage(StageId::kGameOver);
      break;
  }
}

bool PlayFlow::FullComboDone() {
  // A layout without the panel counts it as shown and finished.
  if (!fullComboShown_) return false;
  if (s_.hud_ && s_.hud_->IsAllComboPlaying()) return false;
  if (s_.hud_) s_.hud_->SetAllComboVisible(false);
  return true;
}

bool PlayFlow::CheckEndOfChart() {
  if (chartEndDone_ || !s_.chart_) return true;
  int32_t hits = 0, lesser = 0, misses = 0;
  PlayResult::GetInstance()->CountJudgements(hits, lesser, misses);
  // A full combo shows its panel once the last note has passed.
  const bool clean =
      ScoreCalculator::IsFullCombo(misses, int64_t{hits} + lesser + misses, ScoreCalculator::GetInstance()->judgePoints);
  if (clean && !fullComboShown_ && s_.judgeClock >= s_.chart_->GetEndTime() + static_cast<int32_t>(s_.travelTime)) {
    fullComboShown_ = true;
    if (s_.hud_) s_.hud_->SetAllComboVisible(true);
    SoundManager::GetInstance()->PlaySound(kFullComboSound);
  }
  // The song ends a travel time after the chart's length; the next stage
  // follows the play mode.
  if (s_.judgeClock < s_.chart_->length + static_cast<int32_t>(s_.travelTime)) return true;
  const int mode = s_.game ? s_.game->playMode : kPlayNormal;
  if (mode == kPlaySurvival) {
    chartEndDone_ = true;
    if (s_.hud_) s_.hud_->ShowStartPanel(true, false, false, false);
    return true;
  }
  if (clean && !FullComboDone()) return true;
  chartEndDone_ = true;
  switch (mode) {
    case kPlayFloor:
    case kPlayFriendsFloor:
    case kPlayGuildSong:
      SendFinalReport();
      StopMusic();
      s_.game->ChangeStage(StageId::kFloorSum);
      PlayTitleMusic();
      break;
    case kPlayNovice:
      s_.game->ChangeStage(StageId::kLogin);
      break;
    default: {
      SendFinalReport();
      const VersusMatchView& match = CurrentMatchView();
      if (match.IsMatchRunning()) {
        match.MarkSongEnded();
        s_.game->ChangeStage(StageId::kPvpState);
      } else {
        s_.game->ChangeStage(StageId::kSummarize);
      }
      break;
    }
  }
  return IsCurrentStage(s_.game);
}

// ---------------------------------------------------------------------------
// [SECTION] Time-outs and reconnecting

void PlayFlow::OnResponseTimeout(int id, int code) {
  if (id == MessageManager::kPlayTimeoutId) {
    startLost_ = true;
    ConnectionFlow::GetInstance()->ShowReconnectPrompt(&s_);
    return;
  }
  if (id != MessageManager::kReportTimeoutId) return;
  s_.reportTimedOut = true;
  if (!s_.game) return;
  const int current = s_.game->GetCurrentStageId();
  if (current != StageId::kFloorSum && current != StageId::kSummarize) return;
  if (auto* owner = dynamic_cast<ResponseTimeoutHandler*>(s_.game->GetStage(current)))
    owner->OnResponseTimeout(id, code);
}

void PlayFlow::StartReconnect() {
  ReconProcess* recon = ReconProcess::GetInstance();
  ConnectionFlow::GetInstance()->ShowReconnecting();
  recon->ReqReconnect(&s_, kReconnectLimitMs);
}

void PlayFlow::OnReconnectResult(int result) {
  if (result == kReconnectLoggedIn && s_.waitingStart && IsCurrentStage(s_.game)) {
    // The start whose answer was lost goes again as the same play: the
    // server answers it with the answer it gave, so the energy it took
    // plays this song.
    ConnectionFlow::GetInstance()->CloseWaitBox();
    CurrentItemView().SendPlayMessage();
  } else if (result == kReconnectLoggedIn) {
    if (s_.game) s_.game->ChangeStage(RulesOf(s_.game->playMode).reconnectedStage);
    ConnectionFlow::GetInstance()->CloseWaitBox();
  } else if (result == kReconnectLoginRefused) {
    ConnectionFlow::GetInstance()->CloseWaitBox();
  } else {
    ConnectionFlow::GetInstance()->ShowReconnectPrompt(&s_);
  }
}

void PlayFlow::AnswerRefusedStart(Game* game, int result) {
  if (!game) return;
  const std::string error = GameConfig::GetInstance()->GetErrorText(result);
  if (std::find(std::begin(kShortFloorRefusals), std::end(kShortFloorRefusals), result) !=
      std::end(kShortFloorRefusals)) {
    ShowMessageBox("", error, TableText(TextId::kMessageOk));
    game->ChangeStage(StageId::kShortFloorMode);
    return;
  }
  if (result == ErrorId::kMatchRefusedStart)
    ShowConfirmAlert(kMatchRefusalAlert, "", error, TableText(TextId::kMatchContinue), TableText(TextId::kMatchBack));
  else
    ShowMessageAlert("", error, TableText(TextId::kMessageOk));
  game->ChangeStage(RulesOf(game->playMode).refusedStage);
}

// ---------------------------------------------------------------------------
// [SECTION] Tutorial play: tips, demonstration, hand and end

namespace {

constexpr int32_t kTipStarts[] = {500, 16500, 32000, 40000};
constexpr int32_t kTipMs = 5000, kTipFadeMs = 1000, kTipFadeOutFrom = 4000;
// The hand comes a little before the press and shrinks as it presses.
constexpr int32_t kHandLeadMs = 100;
constexpr float kHandPressMs = 100, kHandPressedScale = 0.8f;

}  // namespace

int PlayFlow::LearnTipAt(int32_t clock, float& alpha) {
  for (int i = 0; i < static_cast<int>(std::size(kTipStarts)); ++i) {
    const int32_t t = clock - kTipStarts[i];
    if (t <= 0 || t >= kTipMs) continue;
    if (t <= kTipFadeMs)
      alpha = static_cast<float>(t) / kTipFadeMs;
    else if (t <= kTipFadeOutFrom)
      alpha = 1.0f;
    else
      alpha = 1.0f - static_cast<float>(t - kTipFadeOutFrom) / kTipFadeMs;
    return i + 1;
  }
  alpha = 0;
  return 0;
}

void PlayFlow::UpdateTutorial(int deltaMs) {
  s_.learnClock += deltaMs;
  float alpha = 0;
  const int tip = LearnTipAt(s_.learnClock, alpha);
  if (s_.hud_) s_.hud_->ShowLearnTip(tip > 0, tip, alpha);
  // The demonstration's touches are judged as a finger's would be.
  if (gTouchScreen) demonstration_.Feed(s_.FrameClock(), s_.ClockMovedAt(), *gTouchScreen);
  UpdateHand();
  if (chartEndDone_ || !s_.chart_ || static_cast<float>(s_.judgeClock) < static_cast<float>(s_.chart_->length) + s_.travelTime)
    return;
  chartEndDone_ = true;
  StopMusic();
  if (s_.game) s_.game->ChangeStage(StageId::kLearn);
  PlayTitleMusic();
}

void PlayFlow::UpdateHand() {
  if (!s_.boards_.hand_) return;
  const ScriptedTouch* last = demonstration_.LastFed();
  const ScriptedTouch* next = demonstration_.Next();
  const ScriptedTouch* point = nullptr;
  float scale = 1.0f;
  if (last && last->phase != ScriptedTouch::kUp) {
    point = last;
    const float pressed =
        std::clamp(static_cast<float>(s_.FrameClock() - demonstration_.LastPressAt()) / kHandPressMs, 0.0f, 1.0f);
    scale = 1.0f - (1.0f - kHandPressedScale) * pressed;
  } else if (next && next->phase == ScriptedTouch::kDown && s_.FrameClock() >= next->at - kHandLeadMs) {
    point = next;
  }
  if (!point) {
    SetBoardShown(s_.boards_.hand_, false);
    return;
  }
  const float w = static_cast<float>(s_.boards_.hand_->GetWidth()) * scale, h = static_cast<float>(s_.boards_.hand_->GetHeight()) * scale;
  s_.boards_.hand_->SetVisible(1);
  // The fingertip, the picture's top middle, on the touched point.
  s_.boards_.hand_->SetCentredRect(point->x, point->y + h / 2, w, h);
}

}  // namespace GamePlay
