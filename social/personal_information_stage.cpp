/*
 * Opens the personal information popup for the player or for someone else, and fills in its record
 * from the server's answer. The Show methods set the basic details before showing the popup.
 * RequestPlayerInfo sends the fetch separately, and its answer returns through HanderMessage. All
 * of them share the one Popup pointer, built on first use and cleared when the control is
 * destroyed.
 */
#include "screens/kit/server_error.h"
#include "social/personal_information_stage.h"

#include <cstring>

#include "app/game.h"
#include "core/game_services.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_349_390.h"
#include "platform/log.h"
#include "social/personal_information_ui.h"
#include "ui/control.h"

namespace GamePlay {

PersonalInformationStage* PersonalInformationStage::GetInstance() {
  // Never deleted, so the handlers and the listener that hold this pointer stay valid until the
  // program ends.
  static PersonalInformationStage* instance = new PersonalInformationStage();
  return instance;
}

PersonalInformationStage::PersonalInformationStage() {
  // The message ids are in place before the dispatcher is given this object.
  m_msgIds = {MsgId::kSubMessage};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  EventManager::GetInstance()->AddHandler(this);
  // A test that starts a fresh UI tree takes the popup, and the honour list
  // built in it, away with it.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (c != nullptr && c == static_cast<MYUI::Control*>(Popup)) {
      // Clearing the pointer makes the next GetPersonalInformationUI build a new popup, and
      // resetting the flag lets the honour list be built again in it.
      Popup = nullptr;
      PersonalInformationUIImpl::HonourListBuilt = false;
    }
  });
}

PersonalInformationUIImpl* PersonalInformationStage::GetPersonalInformationUI() {
  // A failed creation leaves null, so the next call tries again and callers must check. The cast
  // relies on Create making the Impl class.
  if (Popup == nullptr) Popup = static_cast<PersonalInformationUIImpl*>(PersonalInformation::Create());
  return Popup;
}

void PersonalInformationStage::ShowPersonalInformation() {
  if (PersonalInformationUIImpl* popup = GetPersonalInformationUI()) popup->Show();
}

void PersonalInformationStage::ShowOwnInformation() {
  PersonalInformationUIImpl* popup = GetPersonalInformationUI();
  if (popup == nullptr) return;
  popup->ShowOwnInfo();
  ShowPersonalInformation();
}

void PersonalInformationStage::ShowPlayerInformation(const std::string& openId, int32_t level,
                                                     const std::string& nickname, int32_t rolePictureId,
                                                     int32_t pvpLevel, int32_t noble, int32_t vip) {
  PersonalInformationUIImpl* popup = GetPersonalInformationUI();
  if (popup == nullptr) return;
  popup->SetInfo(openId, level, nickname, rolePictureId, pvpLevel, noble, vip);
  ShowPersonalInformation();
}

void PersonalInformationStage::RequestPlayerInfo(const std::string& openId) {
  MessageManager* messages = MessageManager::GetInstance();
  // Without a connection nothing is sent, and no loading sign goes up that would wait for an
  // answer.
  if (!messages->m_bConnected) return;
  messages->SendFetchPersonalInfo(openId);
  Game::CurrentServices().ShowLoading();
}

void PersonalInformationStage::HanderMessage(const MessageRecord* record) {
  // Sub messages share one message id, so the sub id picks out this answer.
  if (record == nullptr || record->head.msgId != kSubMessageId || record->subId != SubId::kFetchPersonalInfoResponse)
    return;
  if (Popup == nullptr) return;
  // Done before the body is checked, so an unreadable or refused answer takes the loading sign
  // down too.
  Game::CurrentServices().HideLoading();
  const auto* answer = record->Body<FetchPersonalInfoResponse>();
  if (answer == nullptr) return;
  // Any result but 0 is an error code: it is shown, and the card keeps its former values.
  if (answer->result != 0) {
    ScreenKit::ShowServerError(answer->result);
    return;
  }
  auto v = [](uint32_t x) { return static_cast<int32_t>(x); };
  Popup->SetCrowns(v(answer->value1), v(answer->value2), v(answer->value3));
  // Answer order: total count, weekly count, total rank, weekly rank,
  // total score, weekly score.
  Popup->SetFloorRecord(v(answer->value5), v(answer->value9), v(answer->value7), v(answer->value4), v(answer->value8),
                        v(answer->value6));
  Popup->SetHonour(v(answer->value10));
  // What the card shows; a road compares it with the account.
  LB_LOG("PersonalInformation: crowns %d %d %d, floors %d (%d this week), floor score %d (%d this week), stars %d",
         v(answer->value1), v(answer->value2), v(answer->value3), v(answer->value4), v(answer->value5),
         v(answer->value8), v(answer->value9), v(answer->value10));
}

}  // namespace GamePlay
