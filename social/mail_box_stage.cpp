/*
 * Keeps the mail box in step with the server, whether or not its screen is open. Requests go out
 * through MessageManager; the answers arrive in HanderMessage, which updates the kept counts and
 * friend messages and then changes the rows of the screen. The screen in turn finds the stage
 * through its instance pointer to send requests and to read friend messages. Energy presents and
 * system mails are not stored here beyond their counts: their rows are the only list of them.
 * Receipts already granted are remembered, so that a late refusal of the same mail raises no
 * error.
 */
#include "screens/kit/server_error.h"
#include "social/mail_box_stage.h"

#include <algorithm>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_451_487.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "screens/kit/account_request.h"
#include "screens/kit/player_data_helper.h"
#include "screens/top_bar/top_bar_stage.h"
#include "social/mail_box_ui.h"

namespace GamePlay {

namespace {

NewMessageBoxStage* gInstance = nullptr;

const GameConfig* Config() { return GameConfig::GetInstance(); }
bool Connected() { return MessageManager::GetInstance()->m_bConnected; }

void ShowReceived() {
  ShowMessageBox("", Config()->GetTableText(TextId::kMailReceived), Config()->GetTableText(TextId::kMessageOk));
}

}  // namespace

NewMessageBoxStage::NewMessageBoxStage(Game* game) : IStage(game) {
  gInstance = this;
  friendMessages_.reserve(kMaxFriendMessages);
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
}

// Both registrations made in the constructor are taken back, since a later message or event would
// otherwise reach a destroyed stage. The instance pointer is cleared only while it still names
// this object, so a stage constructed in the meantime keeps its place.
NewMessageBoxStage::~NewMessageBoxStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
  if (gInstance == this) gInstance = nullptr;
}

NewMessageBoxStage* NewMessageBoxStage::GetInstance() { return gInstance; }

// The screen is created on the first entry and reused afterwards, as Leave only hides it. The
// badges use counts kept while another stage was current, so they can show before the new requests
// are answered.
void NewMessageBoxStage::Enter() {
  if (screen_ == nullptr) screen_ = NewMessageBox::Create();
  window = screen_;
  if (screen_) {
    screen_->Show(NewMessageBoxUIImpl::kEnergyTab);
    RefreshBadges();
  }
  TopBarStage::GetInstance()->Show(true);
}

// The friend messages are dropped but both counts stay for the next entry. Rows made from the
// dropped messages can remain in the hidden list, which is why GetFriendMessage must answer null
// for positions that no longer exist.
void NewMessageBoxStage::Leave() {
  if (screen_) screen_->Hide();
  TopBarStage::GetInstance()->Hide();
  friendMessages_.clear();
}

void NewMessageBoxStage::Update(int elapsedMs) {
  if (ScreenVisible()) screen_->Update(elapsedMs);
}

bool NewMessageBoxStage::ScreenVisible() const { return screen_ != nullptr && screen_->Visible; }

// A refused receipt leaves its mail: its button takes a press again.
void NewMessageBoxStage::ReleaseReceiveButtons() {
  if (screen_) ScreenKit::ReleaseAccountButtons(screen_, "btnReceivePrize");
}

void NewMessageBoxStage::RefreshBadges() {
  if (screen_) screen_->SetBadges(energyCount_, systemCount_);
}

// The pointer leads into friendMessages_ and holds only until the next list answer or Leave, so
// use it at once. With 3 messages, positions 0 to 2 give an entry, while -1 and 3 give null.
const MailEntryInfo* NewMessageBoxStage::GetFriendMessage(int32_t index) const {
  if (index < 0 || index >= FriendMessageCount()) return nullptr;
  return &friendMessages_[static_cast<size_t>(index)];
}

// [SECTION] Requests

void NewMessageBoxStage::SendFetchMessageCount() {
  if (!Connected()) return;
  MessageManager::GetInstance()->SendFetchMailCount();
  ShowLoading();
}

void NewMessageBoxStage::SendMessageAction(int32_t mailId) {
  if (!Connected()) return;
  MessageManager* manager = MessageManager::GetInstance();
  MessageRecord& r = manager->PrepareRequest();
  // The request carries the id in 16 bits, so only ids from 0 to 65535 reach the server unchanged.
  proto::PrepareBody<MailOperateRequest>(r).mailIndex = static_cast<uint16_t>(mailId);
  manager->SendMsg(r);
  ShowLoading();
}

void NewMessageBoxStage::SendFetchMessageList() {
  if (!Connected()) return;
  MessageManager::GetInstance()->SendFetchMailPage(kFriendMessageKind, 0, kMaxFriendMessages);
  ShowLoading();
}

// [SECTION] Answers

void NewMessageBoxStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  switch (record->subId) {
    case SubId::kFetchMailPageResponse: {
      HideLoading();
      const auto* a = record->Body<FetchMailPageResponse>();
      if (a == nullptr) return;
      if (a->result != 0 || a->kind != kFriendMessageKind) return ScreenKit::ShowServerError(a->result);
      // The codec refuses a longer list; the cut keeps the screen's bound
      // whatever a later codec allows.
      const size_t n = std::min<size_t>(a->mails.size(), kMaxFriendMessages);
      friendMessages_.assign(a->mails.begin(), a->mails.begin() + static_cast<std::ptrdiff_t>(n));
      if (screen_) screen_->RefreshFriendMessages();
      break;
    }
    case SubId::kMailNoticeNotify:
      ShowConfirmAlert(kNewMailAlert, "", Config()->GetTableText(TextId::kMailNewQuestion),
                       Config()->GetTableText(TextId::kMailNewOpen), Config()->GetTableText(TextId::kMailNewLater));
      break;
    case SubId::kMailActionResponse: {
      HideLoading();
      const auto* a = record->Body<MailActionResponse>();
      if (a == nullptr) return;
      if (a->result != 0) return ScreenKit::ShowServerError(a->result);
      // With 3 presents waiting, one receipt leaves 2 and only the pressed row goes. A clear-all
      // answer, or the last single receipt, gives 0, and the whole list is cleared below.
      energyCount_ = a->clearAll ? 0 : Lowered(energyCount_);
      if (!ScreenVisible()) return;
      RefreshBadges();
      if (energyCount_ != 0) screen_->RemoveSelectedEnergyRow();
      else screen_->ClearEnergyRows();
      break;
    }
    case SubId::kFetchFriendGiftsResponse: {
      const auto* a = record->Body<FetchFriendGiftsResponse>();
      if (a == nullptr) return;
      if (a->result != 0) return ScreenKit::ShowServerError(a->result);
      energyCount_ = a->giftCount;
      // The count is stored before this test, so an answer that arrives while the screen is hidden
      // still gives the next Enter the right badge.
      if (!ScreenVisible()) return;
      RefreshBadges();
      screen_->ClearEnergyRows();
      // This must follow ClearEnergyRows, which leaves the empty tip shown and the receive-all
      // button hidden even when presents are about to be listed.
      screen_->SetEnergyEmpty(a->gifts.empty());
      for (const FriendInfo& gift : a->gifts)
        screen_->AddEnergyRow(FieldText(gift.openId), FieldText(gift.nickName), static_cast<int32_t>(gift.value4));
      PlayerDataHelper::GetInstance()->RequestPendingHeads();
      break;
    }
    // Only the count grows here; no row is added. The present itself is listed by the next gift
    // answer.
    case SubId::kFriendInfo:
      ++energyCount_;
      if (ScreenVisible()) RefreshBadges();
      break;
    case SubId::kFetchMailListResponse: {
      HideLoading();
      const auto* a = record->Body<FetchMailListResponse>();
      if (a == nullptr) return;
      if (a->result != 0) return ScreenKit::ShowServerError(a->result);
      // The id count comes from the message, so it is cut to the size of the ids array before it
      // bounds the loop below. Two table mails and three prize mails make a system count of 5.
      const uint16_t ids = std::min<uint16_t>(a->idCount, static_cast<uint16_t>(std::size(a->ids)));
      systemCount_ = ids + static_cast<int32_t>(a->mails.size());
      if (!ScreenVisible()) return;
      RefreshBadges();
      screen_->ClearSystemMails();
      if (systemCount_ < 1) return screen_->ShowNoMailTip();
      for (uint16_t i = 0; i < ids; ++i) screen_->AddTableMail(a->ids[i]);
      for (const MailInfo& mail : a->mails) screen_->AddPrizeMail(mail);
      break;
    }
    case SubId::kMailOperateResponse: {
      HideLoading();
      const auto* a = record->Body<MailOperateResponse>();
      if (a == nullptr) return;
      // This answer carries the mail id first and its result second: the
      // codec's names follow the other answers' order, not this one's.
      const int32_t mailId = a->result;
      auto result = static_cast<int16_t>(a->mailIndex);
      // This test must stay ahead of the kTakenAlready case: otherwise a second answer for the
      // same mail would pass as a new receipt and lower the count twice.
      if (result != 0 && std::find(receivedMails_.begin(), receivedMails_.end(), mailId) != receivedMails_.end()) {
        LB_LOG("NewMessageBoxStage: mail %d refused after our own receipt: taken already, no error", mailId);
        return;
      }
      // A receipt resent after a time-out whose first copy was granted.
      if (result == ErrorId::kTakenAlready) result = 0;
      if (result != 0) {
        ReleaseReceiveButtons();
        return ScreenKit::ShowServerError(result);
      }
      receivedMails_.push_back(mailId);
      systemCount_ = Lowered(systemCount_);
      if (ScreenVisible()) {
        RefreshBadges();
        screen_->RemoveTableMail(mailId);
      }
      ShowReceived();
      break;
    }
    case SubId::kReceiveRewardResponse: {
      HideLoading();
      const auto* a = record->Body<ReceiveRewardResponse>();
      if (a == nullptr) return;
      if (a->result != 0 &&
          std::find(receivedPrizes_.begin(), receivedPrizes_.end(), a->rewardKey) != receivedPrizes_.end()) {
        LB_LOG("NewMessageBoxStage: prize mail %u:%u refused after our own receipt: taken already, no error",
               a->rewardKey.word1, a->rewardKey.word2);
        return;
      }
      // A receipt resent after a time-out whose first copy was granted.
      if (a->result != 0 && a->result != ErrorId::kTakenAlready) {
        ReleaseReceiveButtons();
        return ScreenKit::ShowServerError(a->result);
      }
      receivedPrizes_.push_back(a->rewardKey);
      systemCount_ = Lowered(systemCount_);
      if (ScreenVisible()) {
        RefreshBadges();
        screen_->RemovePrizeMail(a->rewardKey);
      }
      // Rewards can also be received from other stages, so the message box appears only while the
      // mail box is current.
      if (Game::GetInstance() && Game::GetInstance()->GetCurrentStageId() == kStageId) ShowReceived();
      break;
    }
    default:
      break;
  }
}

void NewMessageBoxStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed) return;
  Game* g = Game::GetInstance();
  if (g == nullptr || g->currentAlertId != kNewMailAlert) return;
  // Cleared first, so that a later confirmation is not taken for an answer to this question.
  g->currentAlertId = 0;
  g->ChangeStage(kStageId);
  // Enter opens the energy tab, so the system tab is selected after the stage change.
  if (screen_) screen_->Show(NewMessageBoxUIImpl::kSystemTab);
}

}  // namespace GamePlay
