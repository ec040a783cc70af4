#include "net/recon_process.h"

#include <algorithm>

#include "core/login_platform.h"
#include "core/message_dispatcher.h"
#include "net/connection_reports.h"
#include "net/message_manager.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "platform/log.h"

namespace GamePlay {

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
}

void ReconProcess::Update(int elapsedMs) {
  if (elapsedMs > kLongestStepMs) return;
  const int step = std::max(elapsedMs, 0);
  UpdateTimeouts(step);
  if (reconnecting_) UpdateReconnect(step);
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
      LB_LOG("UpdateReconnect IsConnect");
      GetConnectionReports().LineBack();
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

// Each owner hears of its lost answers after they are off the list, so it
// may ask again at once.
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

}  // namespace GamePlay
