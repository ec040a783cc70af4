#include "shop/quest_stage.h"

#include <algorithm>

#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/shared_structs.h"
#include "net/protocol/subs_418_450.h"
#include "screens/kit/account_request.h"
#include "screens/kit/server_error.h"
#include "screens/top_bar/top_bar_stage.h"
#include "shop/quest_ui.h"

namespace GamePlay {
namespace {

QuestStage* gStage = nullptr;

QuestEntry EntryOf(const QuestStateInfo& q) {
  return {static_cast<int32_t>(q.value1), static_cast<int32_t>(q.value2), q.flag3};
}

}  // namespace

QuestStage::QuestStage(Game* game) : IStage(game) {
  gStage = this;
  WantMessage(kSubMessageId);
}

// A stage that dies before the process (the tests make one per game)
// must not stay in the dispatcher's list.
QuestStage::~QuestStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  if (gStage == this) gStage = nullptr;
}

QuestStage* QuestStage::GetInstance() { return gStage; }

// The daily task "look at your quests" moves on by this report: the
// quests are shown from the list the main page asked for, so no request
// of the visit itself tells the server. 13 is the quests' action.
constexpr int32_t kQuestsSeenOperation = 13;

void QuestStage::Enter() {
  if (popup_ == nullptr) popup_ = QuestUI::Create();
  if (popup_ != nullptr) popup_->Show();
  TopBarStage::GetInstance()->Show(true);
  MessageManager::GetInstance()->SendOperationReport(kQuestsSeenOperation, 0);
}

void QuestStage::Leave() {
  if (popup_ != nullptr) popup_->Hide();
  TopBarStage::GetInstance()->Hide();
}

void QuestStage::Update(int elapsedMs) {
  if (popup_ != nullptr) popup_->Update(elapsedMs);
}

void QuestStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  if (record->subId == SubId::kFetchQuestsResponse) {
    if (const auto* a = record->Body<FetchQuestsResponse>()) StoreQuests(a->quests1, a->quests2);
  } else if (record->subId == SubId::kQuestUpdateNotify) {
    if (const auto* a = record->Body<QuestUpdateNotify>()) StoreQuests(a->quests1, a->quests2);
  } else if (record->subId == SubId::kReceiveQuestPrizeResponse) {
    // The prize's own wait ends here; the quest update that follows a
    // granted prize redraws the cards. A refusal is told, and the card's
    // button takes a press again.
    HideLoading();
    const auto* a = record->Body<ReceiveQuestPrizeResponse>();
    const int32_t result = a ? static_cast<int32_t>(a->value1) : 0;
    if (result == 0 || result == ErrorId::kTakenAlready) return;
    ScreenKit::ShowServerError(result);
    if (popup_ != nullptr) ScreenKit::ReleaseAccountButtons(popup_, "btnReceivePrize");
    return;
  } else {
    return;
  }
  if (popup_ != nullptr && popup_->Visible) popup_->Refresh();
}

const QuestEntry* QuestStage::FindQuest(int32_t questId) const {
  for (const QuestEntry& q : quests_)
    if (q.questId == questId) return &q;
  return nullptr;
}

bool QuestStage::IsQuestComplete(const QuestEntry* entry) {
  if (entry == nullptr) return false;
  const TableReader* tables = TableReader::GetInstance();
  const QuestConfigRow* row = tables ? tables->Find<QuestConfigRow>(entry->questId) : nullptr;
  return row != nullptr && entry->progress >= row->target;
}

void QuestStage::StoreQuests(std::span<const QuestStateInfo> first, std::span<const QuestStateInfo> second) {
  // The codec refuses longer lists; the cut keeps the four slots whatever
  // a later codec allows.
  size_t slot = 0;
  for (const QuestStateInfo& q : first)
    if (slot < kSlots) quests_[slot++] = EntryOf(q);
  for (const QuestStateInfo& q : second)
    if (slot < kSlots) quests_[slot++] = EntryOf(q);
  // A quest the server no longer lists must not stay claimable.
  std::fill(quests_.begin() + static_cast<std::ptrdiff_t>(slot), quests_.end(), QuestEntry{});
}

}  // namespace GamePlay
