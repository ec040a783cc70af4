// [SECTION] index: construction | entry and leaving | sending | answers |
// rolling and the rank change | reconnection
#include "app/connection_flow.h"
#include "modes/survival/survive_end_stage.h"

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "core/login_platform.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/answer_checks.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_result.h"
#include "gameplay/play/play_start.h"
#include "modes/survival/survive_end_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/recon_process.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "screens/kit/rank_port.h"
#include "screens/kit/server_error.h"

namespace GamePlay {

namespace {

constexpr int kSoundTitleMusic = 15;

std::string TableText(int id) { return GameConfig::GetInstance()->GetTableText(id); }

}  // namespace

// [SECTION] construction

SurviveEndStage::SurviveEndStage(Game* game) : IStage(game) { WantMessage(static_cast<int>(kSubMessageId)); }

// Takes the stage out of the dispatcher, so that no later message is handed to a destroyed object.
SurviveEndStage::~SurviveEndStage() { MessageDispatcher::GetInstance()->UnregisterHandler(this); }

// The rolled digits are centred on RollX, one step apart: the number ends
// half its width to the right.
int32_t SurviveEndStage::NumberEnd(int32_t value) {
  // A negative value is measured as "0", one digit, because its minus sign would otherwise count
  // as a digit. For 45 the end lies at 233 plus one whole step, for 7 at 247 plus half a step.
  const auto digits = static_cast<float>(std::to_string(value < 0 ? 0 : value).size());
  return static_cast<int32_t>(RollX(value) + digits * kDigitStep / 2);
}

// Every value from 100 up shares the last position, and a negative one falls into the first case.
float SurviveEndStage::RollX(int32_t value) {
  if (value <= 9) return 247;
  if (value <= 99) return 233;
  return 208;
}

// [SECTION] entry and leaving

void SurviveEndStage::Enter() {
  const int previous = game->GetPreviousStageId();
  const bool fromGame = previous == StageId::kGame;
  // The window is built and given its texts once, then kept for later entries; if creation failed,
  // the next entry tries again.
  if (window_ == nullptr) {
    window_ = static_cast<SurviveEndUIImpl*>(SurviveEnd::Create());
    if (window_) window_->Init();
  }
  window = window_;
  if (window_) window_->Show(fromGame);
  // A rank change left over from an earlier visit is dropped here. One that arrives for this run
  // sets the flag to false again.
  rankChangeHandled_ = true;
  rollingFinished_ = false;
  if (fromGame) {
    // An earlier run's answer must not come up if the player leaves and returns before this run is
    // answered.
    hasResult_ = false;
    // Has to come before SendResult, which sends the seconds stored here.
    MeasureRun();
    const auto* play = dynamic_cast<GameStage*>(game->FindStage(StageId::kGame));
    SendResult(play != nullptr && play->reportTimedOut);
    ReconProcess::GetInstance()->AddResponseTimeout(kTimeoutId, this, 0, kTimeoutMs);
    ShowLoading(false);
  } else if (previous != 0) {
    // Back from another screen (the rank change): the last result at once.
    if (hasResult_ && window_) window_->ShowResult(lastResult_);
    ScrollScoreManager::GetInstance()->Start(this, resultValue_, RollX(resultValue_), kRollY, false);
    if (window_) window_->PlaceSecondsUnit(NumberEnd(resultValue_));
  }
  SoundManager* sound = SoundManager::GetInstance();
  sound->SetBackgroundMusic("result_bgm", 1, 0, 0, "song");
  sound->PlaySound(kSoundTitleMusic);
}

void SurviveEndStage::Leave() {
  if (window_) window_->Hide();
  ScrollScoreManager::GetInstance()->Clear();
}

// [SECTION] sending

void SurviveEndStage::MeasureRun() {
  // Slot 0 of the clock is the start time, slot 1 the start of a running pause (0 when there is
  // none) and slot 2 receives the survived time. A running pause is left out by moving the start
  // forward by its length: start 1000, pause from 61000, now 66000 gives a start of 6000 and 60000
  // ms survived.
  PlayResult* result = PlayResult::GetInstance();
  const uint32_t now = GetTimeMs();
  const uint32_t pauseStart = static_cast<uint32_t>(result->survivalClock[1]);
  if (pauseStart != 0) {
    result->survivalClock[0] += static_cast<int32_t>(lb::ElapsedMs(pauseStart, now));
    // Cleared so that the same pause cannot be added to the start a second time.
    result->survivalClock[1] = 0;
  }
  const uint32_t survived = lb::ElapsedMs(static_cast<uint32_t>(result->survivalClock[0]), now);
  result->survivalClock[2] = static_cast<int32_t>(survived);
  // Whole seconds, rounded down: 59999 ms counts as 59.
  seconds_ = static_cast<int32_t>(survived / 1000);
}

void SurviveEndStage::SendResult(bool reports) {
  MessageManager* manager = MessageManager::GetInstance();
  if (reports)
    manager->SendReports(StartedPlay(), 0, static_cast<int>(PlayResult::GetInstance()->judgements.size()));
  // The seconds come from the stored field, while the survival entry's value is read anew at each
  // send.
  manager->SendSurviveResult(StartedPlay(), manager->GetSurvivalEntry().value, seconds_);
}

// [SECTION] answers

void SurviveEndStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  if (record->subId == SubId::kSurviveResultResponse) {
    // Without a body nothing reaches OnResult, so the response time-out stays armed and leads to
    // the reconnect prompt when it runs out.
    if (const auto* result = record->Body<SurviveResultResponse>()) OnResult(*result);
    else LB_LOG("SurviveEndStage::HanderMessage...a survival result without its body is ignored");
  } else if (record->subId == SubId::kSurviveRecordNotify) {
    if (const auto* change = record->Body<SurviveRecordNotify>()) {
      // Copied, because Update acts on it in a later frame, after this message has been dealt
      // with.
      rankChange_ = *change;
      rankChangeHandled_ = false;
    }
  }
}

void SurviveEndStage::OnResult(const SurviveResultResponse& result) {
  ReconProcess* recon = ReconProcess::GetInstance();
  // The waiting ends before the answer is examined, so a refused or senseless answer also stops
  // the time-out and closes the wait box.
  recon->RemoveResponseTimeout(kTimeoutId, 0);
  ConnectionFlow::GetInstance()->CloseWaitBox();
  HideLoading();
  // An error answer carries no figures: it is shown as the error it is.
  if (result.result != 0) {
    LB_LOG("SurviveEndStage::HanderMessage...the survival result was refused (%u)", result.result);
    ScreenKit::ShowServerError(result.result);
    return;
  }
  // The rolled number is this run's seconds, never more than it lasted.
  ResultClaim claim;
  claim.seconds = static_cast<int32_t>(result.shownNumber);
  claim.percent = static_cast<int32_t>(result.percent);
  PlayBounds run;
  run.seconds = seconds_;
  // A non-empty string is the reason for refusal. Returning here leaves the stored result
  // untouched.
  if (const std::string senseless = WhyClaimMakesNoSense(claim, run); !senseless.empty()) {
    RefuseAnswer("SurviveEndStage::HanderMessage", senseless);
    return;
  }
  // The number arrives unsigned: 4294967295 would read as -1 here and be rolled as 0.
  int32_t value = static_cast<int32_t>(result.shownNumber);
  if (value < 0) {
    LB_LOG("SurviveEndStage::HanderMessage...result value %d is none: 0 is rolled", value);
    value = 0;
  }
  resultValue_ = value;
  lastResult_ = result;
  // The kept copy gets the corrected value, so that the window compares friends with the same
  // number that is rolled.
  lastResult_.shownNumber = static_cast<uint32_t>(value);
  hasResult_ = true;
  // Another screen is on: nothing rolls over it, the result waits for
  // this screen's next entry.
  if (game->GetCurrentStageId() != kStageId) return;
  if (window_) window_->ShowResult(lastResult_);
  ScrollScoreManager::GetInstance()->Start(this, resultValue_, RollX(resultValue_), kRollY, true);
  if (window_) window_->PlaceSecondsUnit(NumberEnd(resultValue_));
  // Holds a pending rank change back in Update until OnScrollScoreFinished reports the end of this
  // roll.
  rollingFinished_ = false;
}

// [SECTION] rolling and the rank change

void SurviveEndStage::OnScrollScoreFinished() { rollingFinished_ = true; }

void SurviveEndStage::Update(int elapsedMs) {
  // Runs before the check, so a roll that reports its end during this call is acted on in the same
  // frame.
  ScrollScoreManager::GetInstance()->Update(elapsedMs);
  if (rankChangeHandled_ || !rollingFinished_) return;
  // Set before the stage changes, so one record leads to the rank change at most once. A record
  // whose value5 is 0 is also used up, without a change of stage.
  rankChangeHandled_ = true;
  if (rankChange_.value5 == 0) return;
  game->ChangeStage(StageId::kRankChange);
  Ranks().ShowSurviveRankChange(rankChange_, kStageId);
}

// [SECTION] reconnection

void SurviveEndStage::OnResponseTimeout(int, int) { ConnectionFlow::GetInstance()->ShowReconnectPrompt(this); }

// The outcome comes back through OnReconnectResult.
void SurviveEndStage::StartReconnect() {
  ReconProcess* recon = ReconProcess::GetInstance();
  ConnectionFlow::GetInstance()->ShowReconnecting();
  recon->ReqReconnect(this, kTimeoutMs);
}

void SurviveEndStage::OnReconnectResult(int result) {
  ReconProcess* recon = ReconProcess::GetInstance();
  if (result == kReconnectLoggedIn) {
    // After a new login the play reports go along with the seconds, whatever Enter decided about
    // them. The time-out is then armed again, since this send needs its own answer.
    SendResult(true);
    recon->AddResponseTimeout(kTimeoutId, this, 0, kTimeoutMs);
    ConnectionFlow::GetInstance()->ShowTimeoutBox(TableText(TextId::kReconnectWait));
  } else if (result == kReconnectLoginRefused) {
    ConnectionFlow::GetInstance()->CloseWaitBox();
  } else {
    // Any outcome other than a login or a refused login offers the reconnection again, so the
    // player can repeat it.
    ConnectionFlow::GetInstance()->ShowReconnectPrompt(this);
  }
}

}  // namespace GamePlay
