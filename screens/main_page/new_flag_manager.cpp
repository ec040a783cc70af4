/*
 * Keeps the mode markers in one shared object that registers itself for messages when first asked
 * for. Marker 0 is worked out anew on each IsNew call, while the others change only through the
 * calls made here and the reset.
 */
#include "screens/main_page/new_flag_manager.h"

#include "core/message_dispatcher.h"
#include "data/game_config.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"

namespace GamePlay {

namespace {}  // namespace

NewFlagManager* NewFlagManager::GetInstance() {
  // Created on first use and never deleted, so the pointer given to the dispatcher stays valid.
  static NewFlagManager* instance = new NewFlagManager();
  return instance;
}

NewFlagManager::NewFlagManager() {
  m_msgIds = {MsgId::kSubMessage, MsgId::kLoginResponse};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
}

bool NewFlagManager::IsNew(int index) {
  if (markers_[0] != kSeen) markers_[0] = GameConfig::GetInstance()->HasHiddenSongs() ? kNew : kNone;
  if (index >= 0 && index < kMarkerCount) return markers_[index] == kNew;
  if (index < 0) return false;
  for (int32_t m : markers_)
    if (m == kNew) return true;
  return false;
}

// On marker 0 this lasts only until the next IsNew, which sets it to new again while hidden songs
// exist; MarkSeen holds until a login answer.
void NewFlagManager::ClearFlag(int index) {
  if (index >= 0 && index < kMarkerCount && markers_[index] == kNew) markers_[index] = kNone;
}

void NewFlagManager::MarkSeen(int index) {
  if (index >= 0 && index < kMarkerCount && markers_[index] == kNew) markers_[index] = kSeen;
}

void NewFlagManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != MsgId::kLoginResponse) return;
  for (int32_t& m : markers_) m = kNone;
}

}  // namespace GamePlay
