#include "app/connection_flow.h"
#include "shop/active_login.h"

#include <algorithm>
#include <vector>

#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/message_ids.h"
#include "net/recon_process.h"
#include "platform/log.h"
#include "screens/kit/account_request.h"
#include "screens/kit/server_error.h"
#include "shop/lumo_vip_manager.h"
#include "shop/noble_ui_manager.h"
#include "shop/rewards/active_login_ui.h"
#include "ui/control.h"

namespace GamePlay {

namespace {
ActiveLogin* gActiveLogin = nullptr;
int32_t gDestroyedToken = 0;
}  // namespace

ActiveLogin::ActiveLogin(Game* game) : IStage(game) {
  gActiveLogin = this;
  WantMessage(MsgId::kActiveLoginResponse);
  WantMessage(MsgId::kLoginResponse);
  ListenToEvents();
  // The popup lives in the UI root: a root torn down (tests, a restart of
  // the UI) takes it along, and the next show makes a new one.
  gDestroyedToken = MYUI::AddControlDestroyedListener([](MYUI::Control* c) {
    if (gActiveLogin && gActiveLogin->popup_ && c == static_cast<MYUI::Control*>(gActiveLogin->popup_))
      gActiveLogin->popup_ = nullptr;
  });
}

ActiveLogin::~ActiveLogin() {
  if (gActiveLogin != this) return;
  MYUI::RemoveControlDestroyedListener(gDestroyedToken);
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
  const std::vector<IMutex*>& queued = PopupQueue::GetInstance()->Entries();
  if (std::find(queued.begin(), queued.end(), static_cast<IMutex*>(this)) != queued.end())
    PopupQueue::GetInstance()->PopFront(this);
  gActiveLogin = nullptr;
}

ActiveLogin* ActiveLogin::GetInstance() { return gActiveLogin; }

bool ActiveLogin::IsPopupShown() const { return popup_ != nullptr && popup_->Visible; }

// [SECTION] the popup

void ActiveLogin::SetPopupShown(bool shown) {
  MessageManager* manager = MessageManager::GetInstance();
  if (shown) {
    if (popup_ == nullptr) popup_ = ActiveLoginUI::Create();
    if (popup_ == nullptr) {
      LB_LOG("ActiveLogin::SetPopupShown...the login reward popup cannot be made");
      PopupQueue::GetInstance()->PopFront(this);
      return;
    }
    popup_->LoadSpriteSets();
    if (!popup_->Visible) popup_->SetVisible(true);
    popup_->Rise();
    popup_->Refresh(manager->GetActiveLoginFlag(), manager->GetUserInfo().flag4 != 0 ? 1 : 0);
    popup_->RefreshNoble();
    return;
  }
  closeDelay_ = -1;
  if (popup_ != nullptr) {
    if (popup_->Visible) popup_->SetVisible(false);
    popup_->ReleaseSpriteSets();
  }
  PopupQueue::GetInstance()->PopFront(this);
}

void ActiveLogin::RefreshPopup() {
  if (!IsPopupShown()) return;
  popup_->Refresh(MessageManager::GetInstance()->GetActiveLoginFlag(),
                  LumoVIPManager::GetInstance()->GetVipLevel() != 0 ? 1 : 0);
}

void ActiveLogin::ShowQueuedPopup() { PopupQueue::GetInstance()->ShowNext(); }

void ActiveLogin::Update(int elapsedMs) {
  if (closeDelay_ <= 0) return;
  closeDelay_ -= elapsedMs;
  if (closeDelay_ <= 0) SetPopupShown(false);
}

// [SECTION] messages and events

void ActiveLogin::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (record->head.msgId == MsgId::kLoginResponse) {
    claimed_ = false;
    if (MessageManager::GetInstance()->TakeActiveLoginShown() == 0) PopupQueue::GetInstance()->Add(this);
    return;
  }
  if (record->head.msgId != MsgId::kActiveLoginResponse) return;
  const ActiveLoginResponse* answer = record->Body<ActiveLoginResponse>();
  if (answer == nullptr) {
    LB_LOG("ActiveLogin::HanderMessage...121 without its result; the claim stays pending");
    return;
  }
  OnClaimAnswer(static_cast<int16_t>(answer->result));
}

void ActiveLogin::OnClaimAnswer(int result) {
  ReconProcess* recon = ReconProcess::GetInstance();
  HideLoading();
  recon->RemoveResponseTimeout(ActiveLoginUIImpl::kClaimTimeoutId, 0);
  if (ConnectionFlow::GetInstance()->IsWaitBoxShown()) ConnectionFlow::GetInstance()->CloseWaitBox();
  if (result != 0 && claimed_) {
    // A second copy of a claim whose first was granted: the reward is ours,
    // the refusal only says so.
    LB_LOG("ActiveLogin::OnClaimAnswer...%d after our own grant: taken already, no error", result);
    return;
  }
  if (result == ErrorId::kTakenAlready) {
    // A claim resent after a time-out: its first copy was granted, though
    // that answer never came.
    LB_LOG("ActiveLogin::OnClaimAnswer...taken already: the reward is ours");
    result = 0;
  }
  if (result != 0) {
    ScreenKit::ShowServerError(result);
    if (IsPopupShown()) SetPopupShown(false);
    return;
  }
  // The claimed button stays spent until the popup closes.
  claimed_ = true;
  if (IsPopupShown()) closeDelay_ = kCloseDelayMs;
  NobleUIManager::GetInstance()->CheckExpiry();
  MessageManager::GetInstance()->SetActiveLoginShown();
}

void ActiveLogin::OnEvent(int eventId) {
  if (eventId == GameEvent::kNobleLevelEnded && IsPopupShown()) popup_->RefreshNoble();
}

// [SECTION] time-out and reconnect

// The loading the claim raised goes down so the accept button answers
// again once the reconnect flow is through.
void ActiveLogin::OnResponseTimeout(int id, int code) {
  (void)id;
  (void)code;
  ConnectionFlow::GetInstance()->ShowReconnectPrompt(this);
  NoteLoadingTimedOut();
  HideLoading();
  if (popup_ != nullptr) ScreenKit::ReleaseAccountButtons(popup_, "BtnAccept");
}

void ActiveLogin::StartReconnect() {
  ReconProcess* recon = ReconProcess::GetInstance();
  ConnectionFlow::GetInstance()->ShowReconnecting();
  recon->ReqReconnect(this, ActiveLoginUIImpl::kClaimTimeoutMs);
}

void ActiveLogin::OnReconnectResult(int result) {
  ReconProcess* recon = ReconProcess::GetInstance();
  if (result == kReconnectLoggedIn) {
    recon->AddResponseTimeout(ActiveLoginUIImpl::kClaimTimeoutId, this, 0, ActiveLoginUIImpl::kClaimTimeoutMs);
    ConnectionFlow::GetInstance()->ShowTimeoutBox(GameConfig::GetInstance()->GetTableText(TextId::kReconnectWait));
    // The claim that timed out, sent again: it keeps its serial, so the
    // server grants it once whether the first copy arrived or not.
    MessageManager* server = MessageManager::GetInstance();
    server->SetSerialChooser(&ScreenKit::AccountRequestSerial);
    server->SendActiveLoginRequest(ActiveLoginUIImpl::kClaimValue);
    server->SetSerialChooser(nullptr);
  } else if (result == kReconnectLoginRefused) {
    ConnectionFlow::GetInstance()->CloseWaitBox();
  } else {
    ConnectionFlow::GetInstance()->ShowReconnectPrompt(this);
  }
}

}  // namespace GamePlay
