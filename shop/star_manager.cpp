/*
 * Holds the client's copy of the star data and changes it from server messages, not from the
 * requests it sends. A successful login sets the period and builds the task and chest records, or
 * zeroes their progress when they already exist; later answers only fill those records in, so a
 * login has to come first. Each answer updates the lists before it refreshes the popup, which
 * reads them directly. Requests are queued by the senders and their effect appears when OnSub
 * handles the answer.
 */
#include "shop/star_manager.h"

#include <algorithm>

#include "core/event_manager.h"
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
#include "net/protocol/subs_526_562.h"
#include "platform/byte_reader.h"
#include "platform/gaps.h"
#include "platform/log.h"
#include "screens/kit/server_error.h"
#include "shop/star_daily_ui.h"
#include "ui/control.h"

namespace GamePlay {

namespace {

GameConfig* Config() { return GameConfig::GetInstance(); }

// Queues the filled request; true when it goes out on a live connection,
// so that an answer (which hides a loading indicator) can come.
bool Queue(MessageRecord& request) {
  // The connection flag is read before sending, so the result describes the moment of queueing.
  // The request is handed over in both cases.
  MessageManager* manager = MessageManager::GetInstance();
  const bool live = manager->m_bConnected.load();
  manager->SendMsg(request);
  return live;
}

}  // namespace

// The popup goes with the UI root that holds it; the next show makes a new
// one from the tasks known then.
StarManager::StarManager() {
  // Only addresses are compared, with the popup converted to its Control base first, so the
  // control being destroyed is not read through.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (DailyPopup != nullptr && c == static_cast<MYUI::Control*>(DailyPopup)) DailyPopup = nullptr;
  });
}

StarManager* StarManager::GetInstance() {
  // Never deleted, which keeps the `this` held by the destroy listener and the dispatcher valid
  // until the program ends.
  static StarManager* instance = new StarManager();
  return instance;
}

void StarManager::Init() {
  DailyStars = 0;
  Period = 0;
  Exchanged.clear();
  // With both lists empty, the next successful login builds the records from the tables again
  // instead of only zeroing progress.
  Tasks.clear();
  Steps.clear();
  // Later calls clear the values above but stop here, so the handler is registered a single time.
  if (registered_) return;
  registered_ = true;
  m_msgIds = {MsgId::kLoginResponse, MsgId::kSubMessage};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
}

// [SECTION] the popup

void StarManager::ShowStarDailyUI() {
  if (DailyPopup == nullptr) {
    // A failed creation leaves the pointer null, so the next call tries again. Init runs once for
    // each popup made, Show on every call.
    DailyPopup = StarDailyUI::Create();
    if (DailyPopup == nullptr) {
      LB_LOG("StarManager::ShowStarDailyUI...the popup could not be made\n");
      return;
    }
    DailyPopup->Init();
  }
  DailyPopup->Show();
}

void StarManager::HideStarDailyUI() {
  if (DailyPopup != nullptr) DailyPopup->Hide();
}

// A hidden popup still exists, so both conditions are needed before a refresh is worth doing.
bool StarManager::PopupShown() const { return DailyPopup != nullptr && DailyPopup->Visible; }

void StarManager::RefreshPopupTasks() {
  if (PopupShown()) DailyPopup->RefreshTaskList();
}

void StarManager::RefreshPopupStars() {
  if (PopupShown()) DailyPopup->RefreshStars();
}

// [SECTION] senders

void StarManager::SendFetchStarInfo() {
  MessageRecord& r = MessageManager::GetInstance()->PrepareRequest();
  proto::PrepareBody<FetchStarInfoRequest>(r).mallKey = static_cast<uint32_t>(Period);
  // The result is ignored on purpose of the flow: this fetch raises no loading indicator, and its
  // answer case hides none.
  Queue(r);
}

void StarManager::SendStarMallExchange(int32_t period, int32_t itemId) {
  MessageRecord& r = MessageManager::GetInstance()->PrepareRequest();
  StarMallExchangeRequest& body = proto::PrepareBody<StarMallExchangeRequest>(r);
  body.mallKey = static_cast<uint32_t>(period);
  body.entryId = static_cast<uint32_t>(itemId);
  // The indicator is taken down by the matching answer case in OnSub, which does so before looking
  // at the result.
  if (Queue(r)) ShowLoading(false);
}

void StarManager::SendFetchStarDaily() {
  MessageRecord& r = MessageManager::GetInstance()->PrepareRequest();
  proto::PrepareBody<FetchStarDailyRequest>(r);
  Queue(r);
}

void StarManager::SendReceiveTaskReward(int32_t taskId) {
  MessageRecord& r = MessageManager::GetInstance()->PrepareRequest();
  proto::PrepareBody<ReceiveTaskRewardRequest>(r).taskId = static_cast<uint32_t>(taskId);
  if (Queue(r)) ShowLoading(false);
}

// Translates the zero-based list position into the chest number the server expects: position 2
// finds the step with Index 3, and 3 goes out as entryId.
void StarManager::SendReceiveListedReward(int32_t position) {
  const StarStep* step = GetStep(position);
  if (step == nullptr) return;
  MessageRecord& r = MessageManager::GetInstance()->PrepareRequest();
  proto::PrepareBody<ReceiveListedRewardRequest>(r).entryId = static_cast<uint32_t>(step->Index);
  if (Queue(r)) ShowLoading(false);
}

// [SECTION] queries

int32_t StarManager::CountReceivableTasks() const {
  // A task with Target 3 counts once Progress reaches 3, and stops counting when Received becomes
  // 1.
  return static_cast<int32_t>(std::count_if(Tasks.begin(), Tasks.end(), [](const DailyTask& t) { return t.IsReceivable(); }));
}

// The pointer leads into Steps itself, so it must not be kept across Init, which clears the list.
const StarStep* StarManager::GetStep(int32_t position) const {
  if (position < 0 || static_cast<size_t>(position) >= Steps.size()) return nullptr;
  return &Steps[static_cast<size_t>(position)];
}

// Returns a pointer into Tasks, or null for an unknown id; it is valid only until the list is
// cleared or rebuilt.
const DailyTask* StarManager::FindTask(int32_t taskId) const {
  for (const DailyTask& t : Tasks)
    if (t.Id == taskId) return &t;
  return nullptr;
}

// Exchanged describes the current period alone. With Period 5 and item 2 in the list, (5, 2) gives
// true but (4, 2) gives false.
bool StarManager::IsExchanged(int32_t period, int32_t itemId) const {
  return period == Period && std::find(Exchanged.begin(), Exchanged.end(), itemId) != Exchanged.end();
}

const StarMallExchangeRow* StarManager::FindMallRow(int32_t itemId) const {
  const TableReader* tables = TableReader::GetInstance();
  if (tables == nullptr) return nullptr;
  const int32_t count = tables->Count<StarMallExchangeRow>();
  for (int32_t i = 0; i < count; ++i) {
    const StarMallExchangeRow* row = tables->Row<StarMallExchangeRow>(i);
    // Both fields must match, because rows of other mall groups are in the same table.
    if (row && row->mallGroup == Period && row->exchangeId == itemId) return row;
  }
  return nullptr;
}

// [SECTION] answers

void StarManager::BuildTasks() {
  // Appends to Tasks, so the caller makes sure the list is empty. Without tables nothing is added,
  // and the next login tries again.
  const TableReader* tables = TableReader::GetInstance();
  const int32_t count = tables ? tables->Count<DailyActiveRow>() : 0;
  for (int32_t i = 0; i < count; ++i) {
    const DailyActiveRow* row = tables->Row<DailyActiveRow>(i);
    if (row == nullptr || row->id <= 0) continue;
    // The numbers lie in two byte blocks: target and star reward at offsets 0 and 12 of the first,
    // honor reward and go-to action at 4 and 8 of the second.
    lb::ByteReader first(row->b69.data(), row->b69.size());
    lb::ByteReader second(row->b85.data(), row->b85.size());
    DailyTask task;
    task.Id = row->id;
    task.Kind = row->f68;
    task.Target = first.I32At(0);
    task.StarReward = first.I32At(12);
    task.HonorReward = second.I32At(4);
    task.GotoAction = second.I32At(8);
    task.Name = row->t4.str();
    Tasks.push_back(std::move(task));
  }
}

void StarManager::OnLogin(const MessageRecord& record) {
  const LoginResponse* login = record.Body<LoginResponse>();
  // A failed login leaves the period and all records as they were.
  if (login == nullptr || login->result != 0) return;
  Period = static_cast<int32_t>(login->starValue);
  if (Tasks.empty()) {
    BuildTasks();
  } else {
    // The table values stay; only the progress and received marks go back to zero until the next
    // daily answer fills them.
    for (DailyTask& t : Tasks) t.Progress = t.Received = 0;
  }
  if (Steps.empty()) {
    const TableHelper* helper = TableHelper::GetInstance();
    // The first pass gives Index 1 with parameter 197, the last gives Index 4 with parameter 200.
    for (int32_t i = 0; i < kChests; ++i) Steps.push_back({i + 1, helper->GetSysParam(kFirstThresholdParam + i), 0});
  } else {
    for (StarStep& s : Steps) s.Received = 0;
  }
  // A popup left open across a new login would otherwise go on showing the zeroed records.
  if (PopupShown()) {
    SendFetchStarDaily();
    SendFetchStarInfo();
  }
}

void StarManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (record->head.msgId == MsgId::kLoginResponse) {
    OnLogin(*record);
  } else if (record->head.msgId == MsgId::kSubMessage) {
    OnSub(*record);
  }
}

void StarManager::OnSub(const MessageRecord& record) {
  switch (record.subId) {
    case SubId::kStarValuesNotify: {
      const auto* a = record.Body<StarValuesNotify>();
      if (a == nullptr) return;
      DailyStars = static_cast<int32_t>(a->dailyStars);
      Stars = static_cast<int32_t>(a->mallStars);
      LB_LOG("StarManager: %d stars today, %d to spend", DailyStars, Stars);
      RefreshPopupStars();
      return;
    }
    case SubId::kFetchStarInfoResponse: {
      const auto* a = record.Body<FetchStarInfoResponse>();
      if (a == nullptr || a->result != 0) return;
      // The count comes from the message, so it is limited to the array's length before it is used
      // as an end pointer.
      const size_t count = std::min<size_t>(a->valueCount, std::size(a->values));
      // Replaces the whole list: an item absent from the answer no longer counts as exchanged.
      Exchanged.assign(a->values, a->values + count);
      RefreshPopupTasks();
      RefreshPopupStars();
      return;
    }
    case SubId::kStarMallExchangeResponse: {
      const auto* a = record.Body<StarMallExchangeResponse>();
      if (a == nullptr) return;
      // Done before the result is checked, so a refusal also takes the indicator down.
      HideLoading();
      if (a->result == 0) {
        // Only the mark is kept here. The balance in Stars is updated by the values notification
        // above.
        Exchanged.push_back(static_cast<int32_t>(a->entryId));
        ShowMessageBox("", Config()->GetTableText(TextId::kStarMallExchanged),
                       Config()->GetTableText(TextId::kMessageOk));
        return;
      }
      const int32_t period = static_cast<int32_t>(a->mallKey);
      // A refusal can carry a newer period. With Period 7 and an answer naming 8, Period becomes 8
      // and the old marks are dropped, since they belong to 7. The mall stage then fetches again,
      // and that request already uses the new period.
      if (period > 0 && period != Period) {
        Period = period;
        Exchanged.clear();
      }
      ScreenKit::ShowServerError(a->result);
      return;
    }
    case SubId::kFetchStarDailyResponse: {
      const auto* a = record.Body<FetchStarDailyResponse>();
      if (a == nullptr) return;
      const StarTaskListInfo& list = a->taskList;
      const size_t count = std::min<size_t>(list.taskCount, list.tasks.size());
      for (size_t i = 0; i < count; ++i) {
        const StarTaskInfo& e = list.tasks[i];
        auto task = std::find_if(Tasks.begin(), Tasks.end(),
                                 [&](const DailyTask& t) { return t.Id == static_cast<int32_t>(e.taskId); });
        // The answer fills existing records only; an id that the task table did not supply is
        // skipped.
        if (task == Tasks.end()) continue;
        task->Progress = e.progress;
        task->Received = e.received;
      }
      // Chests are matched by position, values[0] to chest 1, and the loop ends with the shorter
      // of the two lists.
      for (size_t i = 0; i < Steps.size() && i < std::size(list.values); ++i)
        Steps[i].Received = static_cast<int32_t>(list.values[i]);
      RefreshPopupTasks();
      return;
    }
    case SubId::kReceiveTaskRewardResponse: {
      const auto* a = record.Body<ReceiveTaskRewardResponse>();
      if (a == nullptr) return;
      HideLoading();
      if (a->result != 0) {
        ScreenKit::ShowServerError(a->result);
        // The task stays as it was: its button takes a press again.
        RefreshPopupTasks();
        return;
      }
      auto task = std::find_if(Tasks.begin(), Tasks.end(),
                               [&](const DailyTask& t) { return t.Id == static_cast<int32_t>(a->taskId); });
      // Marked before the refresh, so the redrawn list no longer treats the task as receivable.
      if (task != Tasks.end()) task->Received = 1;
      RefreshPopupTasks();
      ShowMessageBox("", Config()->GetTableText(TextId::kStarTaskRewarded), Config()->GetTableText(TextId::kMessageOk));
      return;
    }
    case SubId::kReceiveListedRewardResponse: {
      const auto* a = record.Body<ReceiveListedRewardResponse>();
      if (a == nullptr) return;
      HideLoading();
      if (a->result != 0) {
        ScreenKit::ShowServerError(a->result);
        return;
      }
      for (StarStep& s : Steps) {
        // The answer names the chest by its Index from 1 to 4, not by its position in Steps.
        if (s.Index != static_cast<int32_t>(a->entryId)) continue;
        s.Received = 1;
        break;
      }
      RefreshPopupStars();
      // Sent after the chest is marked, so a listener that reads Steps finds it already received.
      EventManager::GetInstance()->SendEventRecord(GameEvent::kStarManager, a);
      return;
    }
    default:
      return;
  }
}

}  // namespace GamePlay
