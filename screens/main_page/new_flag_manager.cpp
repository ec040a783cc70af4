#include "screens/main_page/new_flag_manager.h"

#include "app/message_dispatcher.h"
#include "data/game_config.h"
#include "net/message_record.h"

namespace GamePlay {

namespace {
constexpr int32_t kLoginAnswer = 102;
}  // namespace

NewFlagManager* NewFlagManager::GetInstance() {
  static NewFlagManager* instance = new NewFlagManager();
  return instance;
}

NewFlagManager::NewFlagManager() {
  m_msgIds = {static_cast<int32_t>(kSubMessageId), kLoginAnswer};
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

void NewFlagManager::ClearFlag(int index) {
  if (index >= 0 && index < kMarkerCount && markers_[index] == kNew) markers_[index] = kNone;
}

void NewFlagManager::MarkSeen(int index) {
  if (index >= 0 && index < kMarkerCount && markers_[index] == kNew) markers_[index] = kSeen;
}

void NewFlagManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != static_cast<uint32_t>(kLoginAnswer)) return;
  for (int32_t& m : markers_) m = kNone;
}

}  // namespace GamePlay
