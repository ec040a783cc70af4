/*
 * Sends the friend energy requests and turns the server's answers into changes of the
 * FriendEnergyPresent records. A successful login clears those records and fetches the present
 * list; later answers arrive as sub messages and are sorted by sub id in HanderMessage. The
 * present and ask answers act on PresentTarget and AskTarget, kept in FriendEnergyPresent, and
 * then may offer to tell the friend. Confirming that offer comes back through OnEvent, which sends
 * the notice to the same target.
 */
#include "shop/present_energy_stage.h"

#include <cstring>

#include "app/game.h"
#include "core/game_timer.h"
#include "core/login_platform.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "platform/log_text.h"
#include "platform/utf8.h"
#include "screens/kit/friend_energy_present.h"
#include "screens/kit/server_error.h"

namespace GamePlay {

namespace {

const GameConfig* Config() { return GameConfig::GetInstance(); }
FriendEnergyPresent* Presents() { return FriendEnergyPresent::GetInstance(); }
// The test is the message manager's connected flag, read afresh at each send; the login answer
// itself is not remembered here.
bool LoggedIn() { return MessageManager::GetInstance()->m_bConnected; }

// A friend id may come from a server answer: it never reaches a record or
// the wire unless it is whole UTF-8.
bool Usable(const std::string& id, const char* what) {
  if (FriendEnergyPresent::IsUsableId(id)) return true;
  // The id has just failed the check and may hold odd bytes, so it is escaped before it goes into
  // the log.
  LB_LOG("PresentEnergyStage: %s for an unusable friend id \"%s\" not sent", what, lb::EscapeLogText(id).c_str());
  return false;
}

// Offers to tell the friend on the player's platform; guests have none.
void OfferNotify(int32_t alertId, int32_t lumoText, int32_t palaverText) {
  const int platform = GetLoginPlatform();
  int32_t text = 0;
  if (platform == kPlatformLumo) text = lumoText;
  else if (platform == kPlatformPalaver) text = palaverText;
  else return;
  // The friend is not passed to the alert: once it is confirmed, OnEvent knows the offer by
  // alertId and reads the friend from the matching target.
  ShowConfirmAlert(alertId, "", Config()->GetTableText(text), Config()->GetTableText(TextId::kPresentNotifyOk),
                   Config()->GetTableText(TextId::kPresentNotifyCancel));
}

// Whole seconds, the unit the present times are kept in: 5999 ms gives 5.
int32_t ServerSeconds() { return static_cast<int32_t>(GameTimer::GetInstance()->serverTimeMs / 1000); }

}  // namespace

PresentEnergyStage* PresentEnergyStage::GetInstance() {
  static PresentEnergyStage* instance = new PresentEnergyStage();
  return instance;
}

PresentEnergyStage::PresentEnergyStage() {
  m_msgIds = {MsgId::kLoginResponse, MsgId::kSubMessage};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  EventManager::GetInstance()->AddHandler(this);
}

void PresentEnergyStage::SendFetchPresentList() {
  if (!LoggedIn()) return;
  MessageManager::GetInstance()->SendFetchPresentList();
}

// The id is not kept for the answer. The answer's handler dates the present for PresentTarget, so
// that must still name this friend when the answer comes.
void PresentEnergyStage::SendPresentEnergy(const std::string& friendId) {
  if (!LoggedIn() || !Usable(friendId, "present")) return;
  MessageManager::GetInstance()->SendPresentEnergy(friendId.c_str());
  // Shown only after the checks have passed: a request that was not sent gets no answer, and
  // nothing would hide the indicator again.
  ShowLoading();
}

void PresentEnergyStage::SendAskForEnergy(const std::string& friendId) {
  if (!LoggedIn() || !Usable(friendId, "ask")) return;
  MessageManager::GetInstance()->SendAskEnergy(friendId.c_str());
  ShowLoading();
}

void PresentEnergyStage::SendNotifyFriend(const std::string& friendId, uint8_t kind, const std::string& text) {
  if (!LoggedIn() || !Usable(friendId, "notice")) return;
  MessageManager* manager = MessageManager::GetInstance();
  MessageRecord& r = manager->PrepareRequest();
  FriendNoticeRequest& body = proto::PrepareBody<FriendNoticeRequest>(r);
  CopyText(body.friendOpenId, friendId);
  // The field keeps whole characters and its terminator.
  std::string cut = text;
  lb::CutUtf8(cut, sizeof body.text - 1);
  CopyText(body.text, cut);
  body.kind = kind;
  manager->SendMsg(r);
}

void PresentEnergyStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  FriendEnergyPresent* presents = Presents();
  if (record->head.msgId == MsgId::kLoginResponse) {
    const auto* login = record->Body<LoginResponse>();
    if (login == nullptr || login->result != 0) return;
    // Cleared before the list is requested, so that its answer fills empty records. A refused
    // login returned above and leaves the old ones alone.
    presents->ClearStates();
    SendFetchPresentList();
    return;
  }
  if (record->head.msgId != kSubMessageId) return;
  switch (record->subId) {
    case SubId::kFetchPresentListResponse: {
      const auto* a = record->Body<FetchPresentListResponse>();
      if (a == nullptr) return;
      if (a->result != 0) return ScreenKit::ShowServerError(a->result);
      // The flags are cleared only once the answer is known to be good, so a refusal keeps the old
      // marks. Clearing before the loop also drops the mark of a friend the new list no longer
      // names.
      presents->ClearReplyFlags();
      for (const OpenIdInfo& e : a->asked)
        if (PresentState* s = presents->GetState(FieldText(e.openId))) s->Reply = 1;
      presents->ClearAskedFlags();
      GameTimer* timer = GameTimer::GetInstance();
      for (const PresentFriendInfo& e : a->friends) {
        const std::string id = FieldText(e.openId);
        const auto time = static_cast<int32_t>(e.value2);
        // Asked lasts for one day: an entry from yesterday with flag3 at 1 leaves the mark clear,
        // yet its time is still stored below.
        if (timer->IsSameDay(time) && e.flag3 == 1)
          if (PresentState* s = presents->GetState(id)) s->Asked = 1;
        presents->SetPresentTime(id, time);
      }
      // One repaint after both loops, when the flags and times agree with each other.
      presents->RefreshAll();
      break;
    }
    case SubId::kPresentEnergyResponse: {
      // Hidden before the body and the result are looked at, so a refused or unreadable answer
      // ends the wait too.
      HideLoading();
      const auto* a = record->Body<PresentEnergyResponse>();
      if (a == nullptr) return;
      if (a->result != 0) return ScreenKit::ShowServerError(a->result);
      presents->SetPresentTime(presents->PresentTarget, ServerSeconds());
      OfferNotify(kPresentAlert, TextId::kPresentNotifyLumo, TextId::kPresentNotifyPalaver);
      break;
    }
    case SubId::kAskEnergyResponse: {
      HideLoading();
      const auto* a = record->Body<AskEnergyResponse>();
      if (a == nullptr) return;
      if (a->result != 0) return ScreenKit::ShowServerError(a->result);
      PresentState* s = presents->GetState(presents->AskTarget);
      // Without a record for the target there is nothing to mark, and the offer to tell the friend
      // is left out as well.
      if (s == nullptr) return;
      s->Asked = 1;
      presents->RefreshFriend(presents->AskTarget);
      OfferNotify(kAskAlert, TextId::kAskNotifyLumo, TextId::kAskNotifyPalaver);
      break;
    }
    case SubId::kSetReceiveSwitchResponse: {
      const auto* a = record->Body<SetReceiveSwitchResponse>();
      if (a == nullptr) return;
      if (a->result != 0) return ScreenKit::ShowServerError(a->result);
      // The value on the wire runs the other way: 0 turns the switch on, anything else turns it
      // off.
      presents->SetReceiveSwitch(a->value == 0);
      break;
    }
    case SubId::kFetchFriendGiftsResponse: {
      const auto* a = record->Body<FetchFriendGiftsResponse>();
      if (a == nullptr || a->result != 0) return;  // the mail box tells the refusal
      presents->ClearAskBlockedFlags();
      for (const OpenIdInfo& e : a->presented)
        if (PresentState* s = presents->GetState(FieldText(e.openId))) s->AskBlocked = 1;
      break;
    }
    case SubId::kPresentStateNotify: {
      const auto* a = record->Body<PresentStateNotify>();
      if (a == nullptr) return;
      // State 0 is recorded as refused, any other state as not refused.
      presents->SetRefused(FieldText(a->friendOpenId), a->state == 0 ? 1 : 0);
      break;
    }
    default:
      break;
  }
}

void PresentEnergyStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed) return;
  Game* game = Game::GetInstance();
  if (game == nullptr) return;
  if (game->currentAlertId == kAskAlert) {
    // Reset before the notice is sent, so a second confirm event finds no offer and sends nothing
    // twice. Alerts with other ids are left untouched.
    game->currentAlertId = 0;
    SendNotifyFriend(Presents()->AskTarget, kNotifyAsk, Config()->GetTableText(TextId::kAskNotifyText));
  } else if (game->currentAlertId == kPresentAlert) {
    game->currentAlertId = 0;
    SendNotifyFriend(Presents()->PresentTarget, kNotifyPresent, Config()->GetTableText(TextId::kPresentNotifyText));
  }
}

}  // namespace GamePlay
