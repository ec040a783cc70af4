/*
 * Runs the result stage after a floor, a friends' floor or a guild song. Coming from the game,
 * Enter sends the result and arms a time-out; HanderMessage passes the answer to OnFloorResult,
 * which checks it, updates the song record, fills the window and starts the rolling number. Update
 * steps the number, then shows the grade and opens the popups still owed. Those lead to other
 * stages, and on return Enter draws the kept result again, so lastResult, hasResult and the done
 * flags must outlive Leave. A time-out leads through the reconnect prompt back to SendResult.
 */
#include "app/connection_flow.h"
#include "modes/floor/floor_sum.h"

#include <algorithm>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "gameplay/answer_checks.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_board.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_start.h"
#include "gameplay/summarize_stage.h"
#include "modes/floor/floor_game_over.h"
#include "modes/floor/floor_start.h"
#include "modes/floor/floor_sum_share_stage.h"
#include "modes/floor/floor_sum_ui.h"
#include "modes/floor/friends_floor_start_stage.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_349_390.h"
#include "net/recon_process.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/rank_port.h"
#include "screens/kit/server_error.h"
#include "screens/kit/share_port.h"

namespace GamePlay {

namespace {
FloorSum* gFloorSum = nullptr;
constexpr int kShareResetEvent = 28;
constexpr int kAlertConfirmed = 1;
constexpr int kReplayAlert = 18;
constexpr int kRefusedAlert = 60;
constexpr int kTimeoutId = 0;
constexpr float kTimeoutMs = 6000;
constexpr int kNewRecordSound = 10, kGradeSound = 9;
constexpr int32_t kGradeLightMs = 300;
constexpr int kGradeBoardUid = 61;

std::string TableText(int id) { return GameConfig::GetInstance()->GetTableText(id); }

// Floors, friends' floors and guild songs are key-mode plays: the chart
// just played bounds them.
std::string WhyFloorResultMakesNoSense(const FloorResultResponse& a) {
  // Returns an empty text for a believable answer, which is what OnFloorResult tests. The wire
  // fields are numbered: value3 is the score, value12 the best, value4 the combo and flag1 the
  // grade.
  ResultClaim claim;
  claim.score = static_cast<int32_t>(a.value3);
  claim.best = static_cast<int32_t>(a.value12);
  // Widening the first term makes the whole sum 64-bit, so three large counts cannot wrap round to
  // a small, believable total.
  claim.judged = int64_t{a.value5} + a.value6 + a.value7;
  claim.combo = a.value4;
  claim.grade = a.flag1;
  return WhyClaimMakesNoSense(claim, KeyChartBounds());
}

// Grade 1 (D) to 7 (SSS) as the effect index 6 to 0; -1 for anything else,
// so a bad grade never reaches a frame table.
int GradeIndex(int grade) { return grade >= 1 && grade <= 7 ? 7 - grade : -1; }
}  // namespace

FloorSum::FloorSum(Game* game) : IStage(game) {
  for (int32_t id : {MsgId::kPlayResponse, MsgId::kSubMessage, MsgId::kSongRankChangeNotify}) WantMessage(id);
  ListenToEvents();
  gFloorSum = this;
  newRecord = false;
}

FloorSum::~FloorSum() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
  if (gFloorSum == this) gFloorSum = nullptr;
}

FloorSum* FloorSum::GetInstance() { return gFloorSum; }

int32_t FloorSum::RolledNumber() const {
  const int mode = game->playMode;
  // Friends' floors and guild songs roll the score in value3; an own floor rolls value8 instead.
  const uint32_t n = mode == kPlayFriendsFloor || mode == kPlayGuildSong ? lastResult.value3 : lastResult.value8;
  // The wire carries unsigned values; one read as negative shows 0.
  return std::max(static_cast<int32_t>(n), 0);
}

// [SECTION] Entering and leaving

void FloorSum::Enter() {
  // The stage left last decides the path: from the game a result is sent and awaited, from
  // elsewhere the result already held is shown again.
  previousStage_ = game->GetPreviousStageId();
  const bool afterSong = previousStage_ == StageId::kGame;
  // The popups still owed after a level-up or a rank change stay owed:
  // each is shown in turn, coming back here between them.
  if (afterSong) {
    // Done means nothing is owed. A notice sets its flag to false when it arrives, and
    // OpenNextPopup sets it to true again as it deals with it.
    floorRankChangeDone = songRankChangeDone = true;
    levelUpPending = false;
  }
  gradeTime = 0;
  rolling_ = gradeShown = false;
  ClearBoards();
  if (window_ == nullptr) window_ = FloorSumUI::Create();
  window = window_;
  if (window_) {
    window_->LoadSpriteSets();
    if (!window_->Visible) window_->SetVisible(true);
    window_->Prepare();
    window_->HideAll();
    window_->ShowKeyAndDifficulty(SongChart::GetInstance()->keyMode, SongChart::GetInstance()->difficulty);
    window_->ShowPlayerAndSong();
  }
  if (afterSong) {
    extraBox = false;
    resends = 0;
    hasResult = hasFloorRank = false;
    const auto* play = dynamic_cast<GameStage*>(game->FindStage(StageId::kGame));
    SendResult(play && play->reportTimedOut);
    // OnFloorResult removes this on a final answer; otherwise OnResponseTimeout brings up the
    // reconnect prompt after 6000 ms.
    ReconProcess::GetInstance()->AddResponseTimeout(kTimeoutId, this, 0, kTimeoutMs);
    if (window_) window_->ShowWaiting();
    return;
  }
  rolling_ = hasResult;
  if (hasResult) {
    ShowResultOnScreen();
    if (window_ && lastResult.flag2 != 0) window_->ShowPassEffect();
    BuildDigits();
    rolling.Restart(false);
  }
  if (newRecord && window_) window_->HideNewRecord();
}

void FloorSum::Leave() {
  ClearBoards();
  if (window_ && window_->Visible) window_->SetVisible(false);
  if (window_) {
    window_->ReleaseSpriteSets();
    window_->friendsFloorBox = false;
  }
}

void FloorSum::ShowResultOnScreen() {
  // Runs for a fresh answer and again on coming back. It reads kept fields such as lastResult and
  // not the message, so both times show the same figures.
  if (!window_) return;
  const int mode = game->playMode;
  const bool passed = lastResult.flag2 != 0;
  if (mode != kPlayGuildSong) window_->ShowRankButton();
  // The floor rank is known only once 328 came; the friends' floor rank
  // comes with the result.
  if (mode == kPlayFriendsFloor)
    window_->ShowRank(1, static_cast<int32_t>(lastResult.value17), lastResult.value16 == 1 ? 1 : 0);
  else if (mode == kPlayFloor && hasFloorRank)
    window_->ShowRank(0, lastFloorRankChange.value2, lastFloorRankChange.flag);
  window_->FillResult(lastResult, mode == kPlayFriendsFloor);
  if (mode == kPlayGuildSong) window_->ShowGuildGoal(passed);
  else window_->ShowFloorGoal(true, passed, mode == kPlayFriendsFloor ? 1 : 0);
  const int32_t experience = static_cast<int32_t>(lastResult.value13) + lastResult.value14 + lastResult.value15;
  window_->ShowExpGain(experience);
  window_->ShowSkillList(RolledScore(), lastResult.value13);
}

int32_t FloorSum::RolledScore() const { return std::max(static_cast<int32_t>(lastResult.value3), 0); }

// [SECTION] Sending and the answers

void FloorSum::SendResult(bool resendReports) {
  MessageManager* mgr = MessageManager::GetInstance();
  // The reports go out ahead of the result, from judgement 0 to the last, because the server can
  // answer a result with kMissingReports.
  if (resendReports)
    mgr->SendReports(StartedPlay(), 0, static_cast<int>(PlayResult::GetInstance()->judgements.size()));
  int32_t floorValue = 0, modeByte = 0;
  if (!FloorResultTarget(game->playMode, floorValue, modeByte)) return;
  mgr->SendFloorResult(0, PlayResult::GetInstance()->hp, floorValue, modeByte);
  ShowLoading(false);
}

void FloorSum::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  const int id = static_cast<int>(record->head.msgId);
  // Handled ahead of the stage check, so a new play resets the share state even while another
  // stage is current.
  if (id == MsgId::kPlayResponse || (id == MsgId::kSubMessage && record->subId == SubId::kPaPaPlayResponse)) {
    Shares().ResetShareState(FloorSumImpl::kShareId);
    return;
  }
  // The messages below count just while this stage is current; one that comes during a popup's
  // stage is dropped.
  if (game->GetCurrentStageId() != kStageId) return;
  if (id == MsgId::kSongRankChangeNotify) {
    if (const auto* notice = record->Body<SongRankChangeNotify>()) {
      MessageManager::GetInstance()->SetSongRankPosition(static_cast<int32_t>(notice->rankPosition));
      lastSongRankChange = *notice;
      songRankChangeDone = false;
    }
    return;
  }
  if (id != MsgId::kSubMessage) return;
  switch (record->subId) {
    case SubId::kLevelUpNotify:
      if (const auto* up = record->Body<LevelUpNotify>()) {
        const uint16_t v[5] = {up->value1, up->value2, up->value3, up->value4, up->value5};
        std::copy(std::begin(v), std::end(v), lastLevelUp);
        levelUpPending = true;
      }
      break;
    case SubId::kFloorResultResponse:
      if (const auto* answer = record->Body<FloorResultResponse>()) OnFloorResult(*answer);
      break;
    case SubId::kFloorFlagNotify:
      if (const auto* flag = record->Body<FloorFlagNotify>()) {
        if (flag->value != 0) extraBox = true;
        else if (FloorStart* floor = FloorStart::Current()) floor->floorClosed = true;
      }
      break;
    case SubId::kFloorPlayerInfoNotify:
      if (const auto* change = record->Body<FloorPlayerInfoNotify>()) {
        lastFloorRankChange = *change;
        hasFloorRank = true;
        // This notice may come before or after the result. It is shown at once, and hasFloorRank
        // lets ShowResultOnScreen draw it again when the result fills the screen.
        if (window_) window_->ShowRank(0, change->value2, change->flag);
        HideLoading();
        floorRankChangeDone = false;
      }
      break;
    case SubId::kOpenFloorBoxResponse:
      if (game->playMode != kPlayFriendsFloor) break;
      // The friends' floor box was opened with the play: its reward is kept
      // for the box screen, which then asks nothing.
      if (const auto* box = record->Body<OpenFloorBoxResponse>()) {
        MapStageInfo info{};
        info.a = box->result;
        info.b = static_cast<int32_t>(box->rewardId);
        info.c = box->kind;
        info.d = static_cast<int32_t>(box->value1);
        info.e = static_cast<int32_t>(box->value2);
        info.f = static_cast<int32_t>(box->extra.word1);
        info.g = static_cast<int32_t>(box->extra.word2);
        MapProgress::GetInstance()->SetStageInfo(info);
        if (window_) window_->friendsFloorBox = true;
      }
      break;
    default:
      break;
  }
}

void FloorSum::OnFloorResult(const FloorResultResponse& answer) {
  HideLoading();
  // Missing reports are met by sending them all again with the result, up to kMaxResends times,
  // while the time-out already armed keeps running. After that the code is treated like other
  // errors.
  if (answer.result == ErrorId::kMissingReports && resends < kMaxResends) {
    ++resends;
    SendResult(true);
    return;
  }
  ReconProcess* recon = ReconProcess::GetInstance();
  recon->RemoveResponseTimeout(kTimeoutId, 0);
  ConnectionFlow::GetInstance()->CloseWaitBox();
  const bool ok = answer.result == 0;
  // The waiting screen stays, its way on included: nothing of an answer
  // that cannot be true reaches the screen or the player's records.
  if (const std::string senseless = ok ? WhyFloorResultMakesNoSense(answer) : std::string(); !senseless.empty()) {
    // Returns before lastResult and hasResult are set, so a later Enter has nothing to roll
    // either.
    RefuseAnswer("FloorSum::HanderMessage", senseless);
    return;
  }
  if (answer.result == ErrorId::kMatchRefusedResult) {
    ShowConfirmAlert(kRefusedAlert, "", GameConfig::GetInstance()->GetErrorText(answer.result),
                     TableText(TextId::kMatchContinue), TableText(TextId::kMatchBack));
  } else if (!ok) {
    ScreenKit::ShowServerError(answer.result);
  }
  lastResult = answer;
  hasResult = true;
  // An error answer carries no real figures: the player's records keep
  // what they had.
  if (ok) {
    const int32_t score = std::max(static_cast<int32_t>(answer.value3), 0);
    if (const SongRecord* song = StartedSong()) {
      MessageManager* mgr = MessageManager::GetInstance();
      // A stored grade and score can only rise here, each on its own: 6 and 90000 met by a new 5
      // and 95000 become 6 and 95000.
      if (ChartRecordInfo* record = mgr->FindSongRecord(song->songId)) {
        // A grade outside 1-7 is no grade.
        if (GradeIndex(answer.flag1) >= 0) record->grade = std::max<uint8_t>(record->grade, answer.flag1);
        record->score = std::max<uint32_t>(record->score, static_cast<uint32_t>(score));
      } else {
        mgr->UpdateSongRecord(song->songId, score, answer.flag1);
      }
      // Strictly greater, so a score equal to value12 is no new record. The cast keeps the value,
      // as score was raised to at least 0 above.
      if (static_cast<uint32_t>(score) > answer.value12) {
        if (window_) window_->HideNewRecord();
        newRecord = true;
        SoundManager::GetInstance()->PlaySound(kNewRecordSound);
      } else {
        newRecord = false;
      }
    }
    if (answer.flag2 != 0 && game->playMode != kPlayFriendsFloor)
      if (FloorStart* floor = FloorStart::Current()) floor->fetchOnEnter = true;
  }
  if (answer.flag2 != 0 && window_) window_->ShowPassEffect();
  ShowResultOnScreen();
  ClearBoards();
  BuildDigits();
  rolling.Restart(true);
  rolling_ = true;
}

// [SECTION] Rolling and the popups

void FloorSum::BuildDigits() { rolling.Build(RolledNumber(), kRollX, kRollY, kDigitWidth); }

void FloorSum::ClearBoards() {
  rolling.Clear();
  if (gradeBoard) GameBoard::Release(gradeBoard);
  gradeBoard = nullptr;
}

void FloorSum::Update(int elapsedMs) {
  if (window_) window_->UpdatePassEffect();
  if (!rolling_ || rolling.digits.empty()) return;
  // Step returns true once the rolling has ended. The code below then runs on each further update
  // while the stage stays, so its parts guard themselves against starting twice.
  if (!rolling.Step(elapsedMs)) return;
  rolling.ShowFinal();
  const int index = GradeIndex(lastResult.flag1);
  if (previousStage_ == StageId::kGame) {
    // Straight after a play the grade appears once with its sound, and its light follows when more
    // than 300 ms have been counted: with 16 ms updates, on the 19th one after it.
    if (!gradeShown) {
      SoundManager::GetInstance()->PlaySound(kGradeSound);
      gradeShown = true;
      if (window_) window_->ShowGrade(index);
    } else {
      gradeTime += elapsedMs;
      if (gradeTime > kGradeLightMs && window_) window_->ShowGradeLight(index);
    }
  } else if (gradeBoard == nullptr && index >= 0) {
    // On coming back the grade is a still picture without sound. A bad grade has index -1 and gets
    // no board.
    gradeBoard = GameBoard::Create(kGradeBoardUid, SummarizeStage::GradeFrame(index));
    gradeBoard->overlay = 1;
    float w = 0, h = 0;
    gradeBoard->GetScaledSize(w, h);
    gradeBoard->SetPosition(kGradeX - w / 2, kGradeY - h / 2);
  }
  OpenNextPopup();
}

// Opens at most one popup for each call, in the order level-up, floor rank, song rank. The flag is
// settled before the stage changes, so coming back goes on with the next popup and does not repeat
// the last.
bool FloorSum::OpenNextPopup() {
  if (levelUpPending) {
    levelUpPending = false;
    ChangeStageKeepingBox(StageId::kLevelUp);
    CurrentResultLinks().ShowLevelUp(kStageId, lastLevelUp);
    return true;
  }
  if (!floorRankChangeDone) {
    floorRankChangeDone = true;
    // A notice with flag 0 has nothing to show; it counts as done and the next kind is tried in
    // the same call.
    if (lastFloorRankChange.flag != 0) {
      ClearBoards();
      ChangeStageKeepingBox(StageId::kRankChange);
      Ranks().ShowFloorRankChange(lastFloorRankChange, kStageId);
      return true;
    }
  }
  if (!songRankChangeDone) {
    songRankChangeDone = true;
    if (lastSongRankChange.flag5 != 0) {
      ClearBoards();
      ChangeStageKeepingBox(StageId::kRankChange);
      CurrentResultLinks().ShowSongRankChange(&lastSongRankChange, kStageId);
      return true;
    }
  }
  return false;
}

// Leave clears friendsFloorBox, so the mark is read before the change and written back after it;
// otherwise a popup would lose the waiting box of a friends' floor.
void FloorSum::ChangeStageKeepingBox(int stageId) {
  const bool keep = window_ && window_->friendsFloorBox;
  game->ChangeStage(stageId);
  if (window_ && game->playMode == kPlayFriendsFloor) window_->friendsFloorBox = keep;
}

// [SECTION] Sharing

void FloorSum::OpenShare() {
  const int mode = game->playMode;
  const int grade = lastResult.flag1;
  if (mode == kPlayGuildSong) {
    game->ChangeStage(StageId::kSummarizeShare);
    CurrentResultLinks().OpenShare(RolledScore(), grade, false);
    return;
  }
  game->ChangeStage(StageId::kFloorSumShare);
  auto* share = dynamic_cast<FloorSumShareStage*>(game->FindStage(StageId::kFloorSumShare));
  if (!share) return;
  const FloorStart* floor = FloorStart::Current();
  const int32_t number = floor ? floor->floorNumber : 0;
  if (mode == kPlayFriendsFloor) {
    const auto* friends = dynamic_cast<FriendsFloorStartStage*>(game->FindStage(StageId::kFriendsFloorStart));
    // The two -1 stand where an own floor passes its gains and its score; the score goes where the
    // own floor passes its rolled number.
    share->SetResult(FloorSumImpl::kShareId, friends ? friends->floorNumber : 0, -1, RolledScore(), -1, grade);
    return;
  }
  // Each part is read as signed and added in 64 bits. A negative total becomes 0: 5 - 8 + 1 = -2
  // is shared as 0.
  const int64_t gains = static_cast<int64_t>(static_cast<int32_t>(lastResult.value9)) +
                        static_cast<int32_t>(lastResult.value10) + static_cast<int32_t>(lastResult.value11);
  share->SetResult(FloorSumImpl::kShareId, number, static_cast<int32_t>(std::max<int64_t>(gains, 0)), RolledNumber(),
                   RolledScore(), grade);
}

// [SECTION] Events

void FloorSum::OnEvent(int eventId) {
  if (eventId == kShareResetEvent) {
    Shares().ResetShareState(FloorSumImpl::kShareId);
    return;
  }
  if (eventId != kAlertConfirmed || game->currentAlertId != kReplayAlert) return;
  // Cleared first, so a second confirm event finds no replay question open and does not start
  // another play.
  game->currentAlertId = 0;
  if (Energy().IsEnergyCharged() && Energy().GetEnergyCount() < 1) {
    ShowMessageBox("", TableText(TextId::kFloorNoEnergyToReplay), TableText(TextId::kClose));
    return;
  }
  if (game->playMode != kPlayFriendsFloor)
    if (FloorStart* floor = FloorStart::Current()) {
      // The song and the replay mark have to be set before StartPlay below. OnStart sets the same
      // mark to false for a play begun on the floor screen.
      floor->ApplyNodeSong();
      floor->replay = true;
    }
  StartPlay(*game, SelectedPlay(*game, StartedPlay().songId));
}

// [SECTION] Time-outs and reconnecting

void FloorSum::OnResponseTimeout(int, int) { ConnectionFlow::GetInstance()->ShowReconnectPrompt(this); }

void FloorSum::StartReconnect() {
  ReconProcess* recon = ReconProcess::GetInstance();
  ConnectionFlow::GetInstance()->ShowReconnecting();
  recon->ReqReconnect(this, kTimeoutMs);
}

void FloorSum::OnReconnectResult(int result) {
  ReconProcess* recon = ReconProcess::GetInstance();
  if (result == 0) {
    // After a reconnect all reports go out again with the result, and the time-out is armed anew
    // for the answer. Result 2 just closes the wait box; any other value prompts once more.
    SendResult(true);
    recon->AddResponseTimeout(kTimeoutId, this, 0, kTimeoutMs);
    ConnectionFlow::GetInstance()->ShowTimeoutBox(TableText(TextId::kReconnectWait));
  } else if (result == 2) {
    ConnectionFlow::GetInstance()->CloseWaitBox();
  } else {
    ConnectionFlow::GetInstance()->ShowReconnectPrompt(this);
  }
}

void FloorSum::OnReconnectPopup(int state) {
  // The digit boards go for every state and come back for state 1 if a result is held. While they
  // are gone Update returns early, as it finds no digits.
  rolling.Clear();
  if (state != 1 || !hasResult) return;
  // The number stays; only its boards are made again.
  BuildDigits();
}

}  // namespace GamePlay
