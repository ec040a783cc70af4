#include "net/recon_process.h"

#include <algorithm>

#include "core/game_services.h"
#include "core/login_platform.h"
#include "core/message_dispatcher.h"
#include "core/session.h"
#include "core/stage.h"
#include "core/stage_id.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "platform/log.h"

namespace GamePlay {

namespace {

// Text ids of the text table.

GameServices& Services() { return Session::CurrentServices(); }

int CurrentStageId() { return gSession ? gSession->GetCurrentStageId() : StageId::kNone; }

}  // namespace

ResponseTimeoutHandler* StageTimeoutOwner(int stageId) {
  return gSession ? dynamic_cast<ResponseTimeoutHandler*>(gSession->GetStage(stageId)) : nullptr;
}

// [SECTION] lifecycle

ReconProcess* ReconProcess::GetInstance() {
  static ReconProcess* instance = [] {
    auto* r = new ReconProcess();
    r->Init();
    return r;
  }();
  return instance;
}

ReconProcess::ReconProcess() = default;

ReconProcess::~ReconProcess() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
}

void ReconProcess::Init() {
  m_msgIds = {MsgId::kLoginResponse};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  EventManager::GetInstance()->AddHandler(this);
}

MessageManager& ReconProcess::Manager() { return manager_ ? *manager_ : *MessageManager::GetInstance(); }

// [SECTION] answer time-outs

void ReconProcess::AddResponseTimeout(int id, ResponseTimeoutHandler* owner, int code, float ms) {
  for (Entry& e : timeouts_) {
    if (e.id == id && e.code == code) {
      e.owner = owner;
      e.msLeft = ms;
      return;
    }
  }
  timeouts_.push_back(Entry{id, code, ms, owner, nextSerial_++});
}

void ReconProcess::RemoveResponseTimeout(int id, int code) {
  auto it = std::find_if(timeouts_.begin(), timeouts_.end(), [&](const Entry& e) { return e.id == id && e.code == code; });
  if (it != timeouts_.end()) timeouts_.erase(it);
}

void ReconProcess::RemoveResponseTimeouts(int id) {
  std::erase_if(timeouts_, [&](const Entry& e) { return e.id == id; });
}

bool ReconProcess::HasResponseTimeout(int id, int code) const {
  return std::any_of(timeouts_.begin(), timeouts_.end(), [&](const Entry& e) { return e.id == id && e.code == code; });
}

void ReconProcess::Forget(const ResponseTimeoutHandler* handler) {
  std::erase_if(timeouts_, [&](const Entry& e) { return e.owner == handler; });
  std::erase(listeners_, handler);
  std::erase(promptListeners_, handler);
}

void ReconProcess::Update(int elapsedMs) {
  if (elapsedMs > kLongestStepMs) return;
  const int step = std::max(elapsedMs, 0);
  UpdateTimeouts(step);
  if (reconnecting_) UpdateReconnect(step);
  CheckPrompt();
}

// An entry is taken off the list before its owner hears of it, so the
// owner may add or remove entries during the call. Entries added during
// this frame neither count down nor fire in it.
void ReconProcess::UpdateTimeouts(int step) {
  const uint64_t firstNew = nextSerial_;
  for (Entry& e : timeouts_) e.msLeft -= static_cast<float>(step);
  for (;;) {
    auto due = std::find_if(timeouts_.begin(), timeouts_.end(),
                            [&](const Entry& e) { return e.serial < firstNew && e.msLeft < 0; });
    if (due == timeouts_.end()) return;
    const Entry fired = *due;
    timeouts_.erase(due);
    LB_LOG("OnResponseTimeout %d, %d", fired.id, fired.code);
    if (fired.owner) fired.owner->OnResponseTimeout(fired.id, fired.code);
  }
}

// [SECTION] reconnect

void ReconProcess::ReqReconnect(ResponseTimeoutHandler* listener, float ms) {
  // One listener per reconnect: a screen that asks twice must not resend
  // its reports and results twice when the outcome comes.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
  if (reconnecting_) {
    LB_LOG("ReqReconnect 1");
    return;
  }
  LB_LOG("ReconProcess::ReqReconnect.OpenConnectFerry");
  Manager().OpenConnectFerry(GetLoginPlatform());
  Manager().SendLoginRequest();
  reconnecting_ = true;
  connectedSeen_ = false;
  answerArrived_ = false;
  m_LoginResponseSuccess = false;
  msLeft_ = static_cast<int32_t>(ms);
  LB_LOG("ReqReconnect 0");
}

void ReconProcess::UpdateReconnect(int step) {
  msLeft_ -= step;
  if (msLeft_ < 0) {
    LB_LOG("UpdateReconnect timeout");
    EndReconnect(kReconnectTimedOut);
    return;
  }
  MessageManager& m = Manager();
  if (!connectedSeen_) {
    if (m.m_bConnected) {
      connectedSeen_ = true;
      promptPending_ = false;
      LB_LOG("UpdateReconnect IsConnect");
    } else if (m.m_bConnectFail) {
      LB_LOG("UpdateReconnect IsConnectFail");
      EndReconnect(kReconnectConnectFailed);
      return;
    }
  }
  if (answerArrived_) {
    LB_LOG(m_LoginResponseSuccess ? "UpdateReconnect m_LoginResponseSuccess" : "UpdateReconnect !m_LoginResponseSuccess");
    EndReconnect(m_LoginResponseSuccess ? kReconnectLoggedIn : kReconnectLoginRefused);
  }
}

// The listeners are forgotten before they hear the outcome, so one of them
// may ask for a new reconnect at once.
void ReconProcess::EndReconnect(int result) {
  reconnecting_ = false;
  connectedSeen_ = false;
  answerArrived_ = false;
  m_LoginResponseSuccess = false;
  std::vector<ResponseTimeoutHandler*> told;
  told.swap(listeners_);
  for (ResponseTimeoutHandler* l : told) l->OnReconnectResult(result);
}

void ReconProcess::HanderMessage(const MessageRecord* record) {
  if (!reconnecting_ || !record) return;
  const LoginResponse* answer = record->Body<LoginResponse>();
  if (!answer) return;
  answerArrived_ = true;
  m_LoginResponseSuccess = answer->result == 0;
}

void ReconProcess::OnConnectionLost() {
  if (reconnecting_) return;
  if (promptUp_ && Services().IsGameBoxShown()) return;  // the prompt on screen answers this loss too
  const int stage = CurrentStageId();
  if (stage == StageId::kLogin || stage == StageId::kStartUpLogo || stage == StageId::kLogo) {
    GameServices& s = Services();
    s.ShowSystemAlert(TextId::kSignInRefused, TextId::kConnectionLostOnLogin, TextId::kMessageOk);
    s.LogoutAll();
    s.HideLoading();
    return;
  }
  promptPending_ = true;
  promptShown_ = false;
}

void ReconProcess::OnReconnectResult(int result) {
  if (result == kReconnectLoggedIn || result == kReconnectLoginRefused) CloseWaitBox();
  else ShowReconnectPrompt(this);
}

void ReconProcess::StartReconnect() {
  ShowReconnecting();
  ReqReconnect(this, kReconnectLimitMs);
}

// [SECTION] prompt and boxes

// The prompt waits while a song is played in one of the two play stages;
// their item pages before the song are menus like any other.
void ReconProcess::CheckPrompt() {
  if (!promptPending_ || promptShown_) return;
  const int stage = CurrentStageId();
  // Logged out meanwhile: the login stage makes its own connection.
  if (stage == StageId::kLogin || stage == StageId::kStartUpLogo || stage == StageId::kLogo) {
    promptPending_ = false;
    return;
  }
  if (stage == StageId::kGame || stage == StageId::kPaPaGame) {
    ResponseTimeoutHandler* play = StageTimeoutOwner(stage);
    if (play == nullptr || play->HoldsReconnectPrompt()) return;
  }
  ShowReconnectPrompt(this);
  promptPending_ = false;
  promptShown_ = true;
  ExpireAnswersOf(StageTimeoutOwner(stage));
}

// The answers the screen in front waits for went with the line: their time
// is up now, not seconds later, so the screen joins this prompt and asks
// again after the Retry (a second prompt of its own would follow the first).
void ReconProcess::ExpireAnswersOf(ResponseTimeoutHandler* owner) {
  if (owner == nullptr) return;
  std::vector<Entry> lost;
  for (const Entry& e : timeouts_)
    if (e.owner == owner) lost.push_back(e);
  std::erase_if(timeouts_, [&](const Entry& e) { return e.owner == owner; });
  for (const Entry& e : lost) {
    LB_LOG("OnResponseTimeout %d, %d (the line was lost)", e.id, e.code);
    owner->OnResponseTimeout(e.id, e.code);
  }
}

// One prompt at a time: a reconnect that fails, or a second lost
// connection, while it waits only adds who is to hear the retry. The
// prompt answers through its two buttons only; closed any other way it
// would leave the player without a connection and without a way back.
void ReconProcess::ShowReconnectPrompt(ResponseTimeoutHandler* listener) {
  Services().HideLoading();
  if (listener && std::find(promptListeners_.begin(), promptListeners_.end(), listener) == promptListeners_.end())
    promptListeners_.push_back(listener);
  if (promptUp_ && Services().IsGameBoxShown()) {
    LB_LOG("ReconProcess::ShowReconnectPrompt the prompt is up already");
    return;
  }
  GameBoxRequest box;
  box.titleText = TextId::kReconnectTitle;
  box.messageText = TextId::kSessionEnded;
  box.firstButtonText = TextId::kReconnectRetry;
  box.secondButtonText = TextId::kReconnectLogOut;
  box.closable = false;
  box.onAnswer = [this](int button) { OnPromptButton(button); };
  Services().ShowGameBox(box);
  waitBoxShown_ = true;
  promptUp_ = true;
  PauseGamingStages(true);
}

void ReconProcess::ShowReconnecting() {
  GameBoxRequest box;
  box.messageText = TextId::kReconnecting;
  ShowWaitBox(box);
}

void ReconProcess::ShowTimeoutBox(const std::string& text) {
  Services().HideLoading();
  GameBoxRequest box;
  box.message = text;
  ShowWaitBox(box);
  PauseGamingStages(true);
}

// A box without buttons whose closing tells the result stages.
void ReconProcess::ShowWaitBox(GameBoxRequest box) {
  promptUp_ = false;  // the box takes the prompt's place
  box.titleText = TextId::kReconnectTitle;
  box.onAnswer = [this](int) { OnBoxClosed(); };
  Services().ShowGameBox(box);
  waitBoxShown_ = true;
}

// The box hides itself before it answers, so it is no longer ours to
// close; a retry puts up the reconnecting box in its place.
void ReconProcess::OnPromptButton(int button) {
  waitBoxShown_ = false;
  promptUp_ = false;
  if (button == 2) Services().LogoutAll();
  else if (button == 1) NotifyRetry();
  PauseGamingStages(false);
}

void ReconProcess::OnBoxClosed() {
  waitBoxShown_ = false;
  PauseGamingStages(false);
}

void ReconProcess::NotifyRetry() {
  std::vector<ResponseTimeoutHandler*> asked;
  asked.swap(promptListeners_);
  for (ResponseTimeoutHandler* l : asked) l->StartReconnect();
}

void ReconProcess::CloseWaitBox() {
  if (!waitBoxShown_) return;
  waitBoxShown_ = false;
  promptUp_ = false;
  Services().HideGameBox();
  PauseGamingStages(false);
}

void ReconProcess::PauseGamingStages(bool opened) {
  if (!gSession || !gSession->CurrentStage()) return;
  const int stage = gSession->GetCurrentStageId();
  const bool toldOnOpen = stage == StageId::kSummarize || stage == StageId::kFloorSum ||
                          stage == StageId::kFloorGameOver || stage == StageId::kPaPaGameOver ||
                          stage == StageId::kPaPaSummarize || stage == StageId::kGameOver;
  const bool toldOnClose = stage == StageId::kSummarize || stage == StageId::kFloorSum ||
                           stage == StageId::kFloorGameOver || stage == StageId::kPaPaGameOver;
  if (opened ? !toldOnOpen : !toldOnClose) return;
  if (auto* hook = dynamic_cast<ResponseTimeoutHandler*>(gSession->CurrentStage())) hook->OnReconnectPopup(opened ? 0 : 1);
}

}  // namespace GamePlay
