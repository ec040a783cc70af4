/*
 * Takes a finished PaPa play from its last note to the next stage: it sends the judgement report,
 * runs the optional lucky draw and asks the server for the result. Begin either sends report and
 * result at once or opens the draw window, whose draw goes through RequestDraw; an accepted draw
 * then sends the result. Answers arrive through HanderMessage. The flags drawRequested,
 * resultReceived and awaitingResult_ decide which answers still count and what Resend repeats. The
 * report goes ahead of the draw or the result, because the server can refuse a result for missing
 * reports.
 */
#include "app/connection_flow.h"
#include "modes/papa/papa_random_luck_manager.h"

#include <vector>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/answer_checks.h"
#include "gameplay/papa/papa_play_state.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "modes/papa/papa_random_lucky.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_391_417.h"
#include "net/recon_process.h"
#include "net/request_sources.h"
#include "platform/log.h"
#include "screens/kit/account_request.h"
#include "ui/control.h"

namespace GamePlay {

PaPaRandomLuckManager* PaPaRandomLuckManager::GetInstance() {
  // Never deleted, so the pointer the constructor gives to the dispatcher and to the
  // destroyed-control listener stays valid.
  static PaPaRandomLuckManager* instance = new PaPaRandomLuckManager();
  return instance;
}

PaPaRandomLuckManager::PaPaRandomLuckManager() {
  m_msgIds.push_back(MsgId::kSubMessage);
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  // Tests rebuild the UI tree; a window gone with it is made again.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    // Compared by address alone, as Control pointers. Clearing window_ lets GetWindow make a new
    // window and keeps Close and Continue off the destroyed one.
    if (window_ && c == static_cast<MYUI::Control*>(static_cast<MYUI::Window*>(window_))) window_ = nullptr;
  });
}

PaPaRandomLuckyImpl* PaPaRandomLuckManager::GetWindow() {
  if (!window_) window_ = PaPaRandomLucky::Create();
  return window_;
}

void PaPaRandomLuckManager::Begin(bool skillsBlocked) {
  // Everything left from the previous play is cleared first, including the serial, so that a new
  // play's draw cannot go out under an old number.
  resultReceived = 0;
  drawRequested = 0;
  drawSerial_ = 0;
  awaitingResult_ = false;
  missingReportResends_ = 0;
  // With no draw possible, resultReceived stays 0, and that is what lets OnResultAnswer leave the
  // play stage by itself.
  if (skillsBlocked) {
    SendReport(1);
    SendResult();
    return;
  }
  PaPaRandomLuckyImpl* w = GetWindow();
  if (w == nullptr) {
    // No window to draw in: the song's result still has to reach the server.
    LB_LOG("PaPaRandomLuckManager::Begin no window; the result goes out at once");
    SendReport(1);
    SendResult();
    return;
  }
  w->LoadSpriteSets();
  w->SetVisible(true);
  w->Start();
}

void PaPaRandomLuckManager::Resend() {
  // The report goes again in every case, then the one request still open: a draw without an
  // answer, or else the result. The draw is tested first because an accepted draw is what sends
  // the result.
  SendReport(1);
  if (drawRequested && !resultReceived) {
    SendLuckRequest();
  } else if (awaitingResult_) {
    SendResult();
  }
}

void PaPaRandomLuckManager::Tick(int ms) {
  PaPaRandomLuckyImpl* w = GetWindow();
  if (w && w->Visible) w->Tick(ms);
}

void PaPaRandomLuckManager::SendReport(int flag) {
  if (flag != 1) return;
  const PaPaPlayState* play = PaPaPlayState::GetInstance();
  std::vector<PaPaJudgementEntry> list;
  list.reserve(play->judgements.size());
  for (const PaPaJudgement& j : play->judgements) list.push_back({j.grade, j.randomMark, j.head});
  MessageManager* manager = MessageManager::GetInstance();
  // The song is the one the play was started with, not the one now selected.
  const PlayIntent& song = StartedPlay();
  // Each call gets the whole list and the index its piece begins at. If kReportPiece were 100, 250
  // judgements would go out as pieces from 0, 100 and 200. An empty list sends nothing.
  for (size_t first = 0; first < list.size(); first += kReportPiece)
    manager->SendPaPaReport(song.songId, song.difficulty, list, static_cast<int>(first));
}

void PaPaRandomLuckManager::RequestDraw() {
  drawRequested = 1;
  // One serial per draw: Resend goes straight to SendLuckRequest and so repeats the same number,
  // while a fresh request takes a new one.
  drawSerial_ = ScreenKit::NewAccountSerial();
  SendReport(1);
  SendLuckRequest();
}

void PaPaRandomLuckManager::SendLuckRequest() {
  MessageManager* manager = MessageManager::GetInstance();
  if (StartedPaPaSongRow() == nullptr) {
    LB_LOG("PaPaRandomLuckManager::SendLuckRequest no song; nothing sent");
    return;
  }
  if (!manager->m_bConnected) {
    // The draw waits for the player's Retry, as one whose answer never came.
    LB_LOG("PaPaRandomLuckManager::SendLuckRequest the line is down; the draw goes after the reconnect");
    if (ResponseTimeoutHandler* stage = StageTimeoutOwner(StageId::kPaPaGame)) stage->OnResponseTimeout(kLuckTimeoutId, 0);
    return;
  }
  if (drawSerial_ == 0) drawSerial_ = ScreenKit::NewAccountSerial();
  ScreenKit::SendWithAccountSerial(drawSerial_, [manager] { manager->SendPaPaLuckDraw(); });
  // The play stage is told if no answer comes within kLuckTimeoutMs; OnLuckAnswer removes this
  // entry when an answer is accepted.
  ReconProcess::GetInstance()->AddResponseTimeout(kLuckTimeoutId, StageTimeoutOwner(StageId::kPaPaGame), 0,
                                                  kLuckTimeoutMs);
}

void PaPaRandomLuckManager::SendResult() {
  // Set before the line is checked, so that a result that could not go out is still the one Resend
  // repeats.
  awaitingResult_ = true;
  MessageManager* manager = MessageManager::GetInstance();
  const PlayIntent& song = StartedPlay();
  manager->SendPaPaResult(song.songId, song.difficulty, 0);
  if (manager->m_bConnected) return;
  // The line is down: the result waits for the player's Retry, as one
  // whose answer never came would.
  LB_LOG("PaPaRandomLuckManager::SendResult the line is down; the result goes after the reconnect");
  if (ResponseTimeoutHandler* stage = StageTimeoutOwner(StageId::kPaPaGame))
    stage->OnResponseTimeout(MessageManager::kPaPaResultTimeoutId, 0);
}

void PaPaRandomLuckManager::Close() {
  if (window_ == nullptr) return;
  // The countdown is stopped and the spin marked done before the window is hidden. The window
  // itself is kept for the next play; only its sprite sets are released, and Begin loads them
  // again.
  window_->countdownRunning = 0;
  window_->spinDone = 1;
  if (window_->Visible) window_->SetVisible(false);
  window_->ReleaseSpriteSets();
}

void PaPaRandomLuckManager::Continue() {
  if (window_ && window_->Visible) window_->SetVisible(false);
  LeaveForResult();
}

void PaPaRandomLuckManager::LeaveForResult() {
  Game* game = Game::GetInstance();
  if (!game) return;
  const VersusMatchView& match = CurrentMatchView();
  // In a running match the song is marked as ended before the stage changes to the match stage. A
  // play outside a match goes to the PaPa result screen.
  if (match.IsMatchRunning()) {
    match.MarkSongEnded();
    game->ChangeStage(StageId::kPvpState);
  } else {
    game->ChangeStage(StageId::kPaPaSummarize);
  }
}

namespace {

constexpr int64_t kMaxStars = 5;

// The chart the play began with: each judging point at most the best
// grade's score, and at most five stars.
std::string WhyPaPaResultMakesNoSense(const PaPaResultResponse& a, int64_t judgePoints) {
  PlayBounds bounds;
  bounds.lastGrade = kMaxStars;
  bounds.judgePoints = judgePoints;
  bounds.maxScore = PaPaPlayState::ScoreOfGrade(0) * judgePoints;
  ResultClaim claim;
  claim.score = static_cast<int32_t>(a.value1);
  claim.best = static_cast<int32_t>(a.bestValue);
  // The first operand is widened so that the sum of the four counts is made in 64 bits: 200, 50,
  // 30 and 20 give 300 judged points, to be held against judgePoints. An empty string from the
  // check means the answer is plausible.
  claim.judged = int64_t{a.value9} + a.value10 + a.value11 + a.value12;
  claim.combo = a.value2;
  claim.grade = a.flag1;
  return WhyClaimMakesNoSense(claim, bounds);
}

}  // namespace

void PaPaRandomLuckManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != MsgId::kSubMessage) return;
  if (record->subId == SubId::kPaPaResultResponse) {
    OnResultAnswer(*record);
  } else if (record->subId == SubId::kPaPaRandomLuckResponse) {
    OnLuckAnswer(*record);
  }
}

void PaPaRandomLuckManager::OnResultAnswer(const MessageRecord& record) {
  const PaPaResultResponse* a = record.Body<PaPaResultResponse>();
  if (a == nullptr) return;
  Game* game = Game::GetInstance();
  const int stage = game ? game->GetCurrentStageId() : -1;
  // After a draw the player may go on before the answer comes; the record
  // is still this play's. Without a draw only the play stage moves on.
  if (!awaitingResult_ || (stage != StageId::kPaPaGame && resultReceived == 0)) {
    LB_LOG("PaPaRandomLuckManager::HanderMessage result answer %d on stage %d not ours; dropped",
           static_cast<int>(static_cast<int16_t>(a->result)), stage);
    return;
  }
  ReconProcess* recon = ReconProcess::GetInstance();
  // A late answer finds the reconnect prompt up in its place: Retry sends
  // the result again, which the server answers with this very answer.
  if (!recon->HasResponseTimeout(MessageManager::kPaPaResultTimeoutId, 0)) {
    LB_LOG("PaPaRandomLuckManager::HanderMessage result answer %d after its time-out; dropped",
           static_cast<int>(static_cast<int16_t>(a->result)));
    return;
  }
  recon->RemoveResponseTimeout(MessageManager::kPaPaResultTimeoutId, 0);
  ConnectionFlow::GetInstance()->CloseWaitBox();
  // Read as a signed 16-bit number, so a field holding 65535 means -1.
  const int32_t result = static_cast<int16_t>(a->result);
  // The resends are counted per play, as Begin sets the count back to 0. awaitingResult_ stays set
  // so that the next answer is accepted too. Once the retries are used up, the same error is
  // handled like any other.
  if (result == ErrorId::kMissingReports && missingReportResends_ < kMissingReportRetries) {
    // The server lost pieces of the report: all of it again, then the result.
    ++missingReportResends_;
    LB_LOG("PaPaRandomLuckManager::HanderMessage reports missing; sending them again (%d of %d)",
           missingReportResends_, kMissingReportRetries);
    SendReport(1);
    SendResult();
    return;
  }
  // From here a second copy of the answer is dropped, and Resend no longer repeats the result.
  awaitingResult_ = false;
  // Only a successful answer is checked against the play's bounds; an error shows its text
  // instead, and its record is stored all the same.
  const std::string senseless = result == 0 ? WhyPaPaResultMakesNoSense(*a, playedJudgePoints) : std::string();
  if (!senseless.empty()) {
    RefuseAnswer("PaPaRandomLuckManager::HanderMessage", senseless);
    // The result screen follows with nothing of the answer on it.
    MessageRecord refused;
    refused.SetBody<PaPaResultResponse>().result = kRefusedResult;
    MessageManager::GetInstance()->SetPaPaRecord(&refused);
  } else {
    if (result != 0)
      ShowMessageBox("", GameConfig::GetInstance()->GetErrorText(result),
                     GameConfig::GetInstance()->GetTableText(TextId::kMessageOk));
    MessageManager::GetInstance()->SetPaPaRecord(&record);
  }
  HideLoading();
  // After an accepted draw the window is still showing its outcome, so the move to the next stage
  // is left to Continue.
  if (resultReceived == 0 && stage == StageId::kPaPaGame) LeaveForResult();
}

void PaPaRandomLuckManager::OnLuckAnswer(const MessageRecord& record) {
  const PaPaRandomLuckResponse* a = record.Body<PaPaRandomLuckResponse>();
  if (a == nullptr) return;
  Game* game = Game::GetInstance();
  const int stage = game ? game->GetCurrentStageId() : -1;
  // A draw answer counts only while a draw is open and its window is visible on the play stage.
  // Another one must not start the light or send the result a second time.
  if (!drawRequested || resultReceived || stage != StageId::kPaPaGame || window_ == nullptr || !window_->Visible) {
    LB_LOG("PaPaRandomLuckManager::HanderMessage draw answer %d on stage %d not awaited; dropped",
           static_cast<int>(a->result), stage);
    return;
  }
  ReconProcess* recon = ReconProcess::GetInstance();
  recon->RemoveResponseTimeout(kLuckTimeoutId, 0);
  ConnectionFlow::GetInstance()->CloseWaitBox();
  HideLoading();
  const int32_t result = a->result;
  // Answered: a draw after this one is a new one.
  drawSerial_ = 0;
  if (result == 0) {
    window_->SetLuckyValue(a->songId);
    // Set before SendResult: from now on Resend repeats the result instead of the draw, and
    // OnResultAnswer no longer changes the stage itself.
    resultReceived = 1;
    window_->StartLight();
    SendResult();
    return;
  }
  // These two refusals ask the player through a confirm box; the others are only logged. Both ways
  // end in the window being reopened.
  if (result == ErrorId::kNoGold || result == ErrorId::kNoLuckMeans) {
    const GameConfig* config = GameConfig::GetInstance();
    ShowConfirmAlert(PaPaRandomLuckyImpl::kNoMeansAlert, "", config->GetTableText(TextId::kNotEnoughGold),
                     config->GetTableText(TextId::kConfirmOk), config->GetTableText(TextId::kConfirmCancel));
  } else {
    LB_LOG("PaPaRandomLuckManager::HanderMessage draw refused with %d", result);
  }
  // Refused: the player may draw again, skip, or let the bar run out.
  drawRequested = 0;
  window_->ReopenAfterRefusal();
}

}  // namespace GamePlay
