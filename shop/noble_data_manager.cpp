/*
 * Keeps the player's noble levels and gifts as two lists that the server's messages fill and
 * change, and answers queries from them. After Init has registered the manager, HanderMessage
 * sorts each message to the level, gift or collect handler, and Tick takes the elapsed time in
 * milliseconds and removes timed levels that have run out. Changes from messages and expiry are
 * announced as events, one for levels and one for gifts, which the noble window listens to.
 * Privilege queries join the held levels with the data tables, and logout empties both lists.
 */
#include "shop/noble_data_manager.h"

#include <algorithm>

#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "screens/kit/server_error.h"

namespace GamePlay {

namespace {
constexpr int32_t kSwitchParam = 191;
constexpr int32_t kHighestBasicLevel = 2;
constexpr int32_t kGoldLevel = 2;
// Limits the counts read from messages, so a larger number from the server cannot carry a loop
// past the fourth entry.
constexpr size_t kEntriesPerMessage = 4;
}  // namespace

NobleDataManager* NobleDataManager::GetInstance() {
  static NobleDataManager* instance = new NobleDataManager();
  return instance;
}

void NobleDataManager::Init() {
  // A second call would register the handler and its message id twice.
  if (registered_) return;
  registered_ = true;
  m_msgIds.push_back(static_cast<int32_t>(kSubMessageId));
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  EventManager::GetInstance()->AddHandler(this);
}

void NobleDataManager::Clear() {
  gifts_.clear();
  levels_.clear();
}

void NobleDataManager::Tick(uint32_t elapsedMs) {
  // No increment here: erasing moves the next level into place i, so i advances just for a level
  // that stays.
  for (size_t i = 0; i < levels_.size();) {
    NobleLevelInfo& info = levels_[i];
    if (info.duration == kPermanent) {
      ++i;
      continue;
    }
    // Whole seconds are compared below: a duration of 10 survives 9999 ms, which divides to 9, and
    // ends at 10000.
    info.elapsed += elapsedMs;
    // A negative duration other than the permanent mark is already spent:
    // compared as unsigned it would keep the level for 136 years.
    if (info.elapsed / 1000 >= static_cast<int64_t>(info.duration)) {
      levels_.erase(levels_.begin() + static_cast<std::ptrdiff_t>(i));
      EventManager::GetInstance()->PostEvent(GameEvent::kNobleLevelEnded);
      continue;
    }
    ++i;
  }
}

bool NobleDataManager::IsNobleEnabled() const { return IsFeatureOn(); }

bool NobleDataManager::IsFeatureOn() { return TableHelper::GetInstance()->GetSysParam(kSwitchParam) == 0; }

bool NobleDataManager::HasNobleLevelTwo() const { return IsFeatureOn() && FindLevel(kGoldLevel) != nullptr; }

int32_t NobleDataManager::GetMaxPrivilegeValue(int32_t privilegeType) const {
  return BestOf(privilegeType, nullptr, INT32_MAX);
}

int32_t NobleDataManager::GetBestPrivilege(int32_t privilegeType, int32_t* level) const {
  return BestOf(privilegeType, level, INT32_MAX);
}

int32_t NobleDataManager::GetBestBasicPrivilege(int32_t privilegeType, int32_t* level) const {
  return BestOf(privilegeType, level, kHighestBasicLevel);
}

// The search starts at 0 and compares strictly: if levels 1 and 2 are held in that order and both
// have the value 10, the result is 10 with level 1.
int32_t NobleDataManager::BestOf(int32_t privilegeType, int32_t* level, int32_t highestLevel) const {
  int32_t best = 0, bestLevel = 0;
  if (IsFeatureOn()) {
    const TableHelper* tables = TableHelper::GetInstance();
    for (const NobleLevelInfo& info : levels_) {
      if (info.level > highestLevel) continue;
      const int32_t value = tables->GetNobleValue(info.level, privilegeType);
      if (value > best) {
        best = value;
        bestLevel = info.level;
      }
    }
  }
  if (level) *level = bestLevel;
  return best;
}

int32_t NobleDataManager::GetRemainingSeconds(int32_t level) const {
  if (!IsFeatureOn()) return 0;
  const NobleLevelInfo* info = FindLevel(level);
  if (info == nullptr || info->duration == kPermanent) return 0;
  // Elapsed time is cut to whole seconds, so a started second still counts as left: 3600 seconds
  // after 90500 ms gives 3600 - 90 = 3510.
  return static_cast<int32_t>(info->duration - info->elapsed / 1000);
}

// The pointer leads into the vector, so it must not be kept across a Tick or a level message,
// which may erase or add entries.
const NobleLevelInfo* NobleDataManager::FindLevel(int32_t level) const {
  for (const NobleLevelInfo& info : levels_)
    if (info.level == level) return &info;
  return nullptr;
}

const NobleGiftInfo* NobleDataManager::FindGift(int32_t giftId) const {
  for (const NobleGiftInfo& gift : gifts_)
    if (gift.giftId == giftId) return &gift;
  return nullptr;
}

bool NobleDataManager::IsGiftAvailable(int32_t giftId) const {
  const NobleGiftInfo* gift = FindGift(giftId);
  return gift && gift->available;
}

bool NobleDataManager::IsGiftReceived(int32_t giftId) const {
  const NobleGiftInfo* gift = FindGift(giftId);
  return gift && gift->received;
}

bool NobleDataManager::HasUnreceivedGift() const {
  if (!IsFeatureOn()) return false;
  const TableReader* tables = TableReader::GetInstance();
  if (tables == nullptr) return false;
  for (const NobleLevelInfo& info : levels_) {
    const NobleRow* row = tables->Find<NobleRow>(info.level);
    if (row == nullptr) continue;
    if (IsGiftAvailable(row->f69) && !IsGiftReceived(row->f69)) return true;
  }
  return false;
}

void NobleDataManager::SendReceiveGift(int32_t giftId) {
  if (FindGift(giftId) == nullptr) return;
  MessageManager* manager = MessageManager::GetInstance();
  MessageRecord& r = manager->PrepareRequest();
  proto::PrepareBody<ReceiveNobleGiftRequest>(r).giftId = static_cast<uint16_t>(giftId);
  manager->SendMsg(r);
}

void NobleDataManager::OnEvent(int eventId) {
  if (eventId == GameEvent::kLoggedOut) Clear();
}

void NobleDataManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  switch (record->subId) {
    case SubId::kNobleListNotify:
      OnLevelList(*record);
      return;
    case SubId::kNobleGiftListNotify:
      OnGiftList(*record);
      return;
    case SubId::kReceiveNobleGiftResponse:
      OnGiftCollected(*record);
      return;
    default:
      return;
  }
}

void NobleDataManager::OnLevelList(const MessageRecord& record) {
  const NobleListNotify* list = record.Body<NobleListNotify>();
  if (list == nullptr) return;
  const size_t count = std::min<size_t>(list->nobleCount, kEntriesPerMessage);
  // Levels are updated or added here, not removed: one the message leaves out stays until it runs
  // out in Tick or the player logs out.
  for (size_t i = 0; i < count; ++i) {
    const int32_t level = list->nobles[i].nobleType;
    const int32_t duration = static_cast<int32_t>(list->nobles[i].value);
    auto held = std::find_if(levels_.begin(), levels_.end(), [&](const NobleLevelInfo& l) { return l.level == level; });
    // The elapsed counter keeps running: the new duration counts from the
    // moment the level was first seen, as the server's own clock does.
    if (held != levels_.end())
      held->duration = duration;
    else
      levels_.push_back(NobleLevelInfo{level, duration, 0});
  }
  EventManager::GetInstance()->PostEvent(GameEvent::kNobleLevelEnded);
}

void NobleDataManager::OnGiftList(const MessageRecord& record) {
  const NobleGiftListNotify* list = record.Body<NobleGiftListNotify>();
  if (list == nullptr) return;
  const size_t count = std::min<size_t>(list->giftCount, kEntriesPerMessage);
  for (size_t i = 0; i < count; ++i) {
    // The global NobleGiftInfo is the message's layout and the one in GamePlay is the record kept
    // here, so the leading :: matters.
    const ::NobleGiftInfo& entry = list->gifts[i];
    const int32_t id = entry.giftId;
    auto known = std::find_if(gifts_.begin(), gifts_.end(), [&](const NobleGiftInfo& g) { return g.giftId == id; });
    // The position insert returns keeps known valid for a new gift as for an old one; after a
    // push_back the old iterator could dangle.
    if (known == gifts_.end()) known = gifts_.insert(gifts_.end(), NobleGiftInfo{id, false, false});
    known->received = entry.received != 0;
    known->available = entry.flag2 != 0;
  }
  EventManager::GetInstance()->PostEvent(GameEvent::kNobleDataChanged);
}

void NobleDataManager::OnGiftCollected(const MessageRecord& record) {
  const ReceiveNobleGiftResponse* answer = record.Body<ReceiveNobleGiftResponse>();
  if (answer == nullptr) return;
  GameConfig* config = GameConfig::GetInstance();
  // A refused request shows the error and leaves the gift's state as it was, so it can be asked
  // for again.
  if (answer->result != 0) {
    ScreenKit::ShowServerError(answer->result);
    return;
  }
  ShowMessageBox("", config->GetTableText(TextId::kNobleGiftCollected), config->GetTableText(TextId::kBoxOk));
  // Marks the stored gift at once instead of waiting for a new gift list; the event then lets the
  // window turn its button to collected. An id not in the list posts nothing.
  for (NobleGiftInfo& gift : gifts_) {
    if (gift.giftId != answer->giftId) continue;
    gift.received = true;
    EventManager::GetInstance()->PostEvent(GameEvent::kNobleDataChanged);
    return;
  }
}

}  // namespace GamePlay
